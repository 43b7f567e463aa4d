#include "gui/output/animation_output.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QScrollArea>

#include "engine/output/generate_video.h"
#include "engine/output/size_budget.h"
#include "engine/output/size_estimate.h"
#include "gui/app/command_rail.h"
#include "gui/app/main_window.h"
#include "gui/output/animation_options_form.h"
#include "gui/output/generate_state.h"

namespace pelko {

namespace {

VideoFileOptions videoOptions(const AnimationOptionsValues& v, OutputKind kind)
{
    VideoFileOptions o;
    o.format = kind == OutputKind::Mp4 ? VideoFormat::Mp4 : VideoFormat::WebM;
    o.crf = kind == OutputKind::Mp4 ? v.h264Crf : v.vp9Crf;
    o.preset = v.preset;
    o.maxBytes = v.maxBytes();
    return o;
}

// The project's stored options in the dialog's values; the budget stays.
void takeStored(AnimationOptionsValues& v, const FormatOptions& f)
{
    v.webp.quality = f.WebpQuality;
    v.webp.lossless = f.WebpLossless;
    v.webp.minimizeSize = f.WebpMinimize;
    v.webp.keyFrameSpacing = f.WebpKeyframes;
    v.apng.level = f.ApngLevel;
    v.h264Crf = f.H264Crf;
    v.preset = f.H264Preset;
    v.vp9Crf = f.Vp9Crf;
}

FormatOptions storedOf(const AnimationOptionsValues& v)
{
    FormatOptions f;
    f.WebpQuality = v.webp.quality;
    f.WebpLossless = v.webp.lossless;
    f.WebpMinimize = v.webp.minimizeSize;
    f.WebpKeyframes = v.webp.keyFrameSpacing;
    f.ApngLevel = v.apng.level;
    f.H264Crf = v.h264Crf;
    f.H264Preset = v.preset;
    f.Vp9Crf = v.vp9Crf;
    return f;
}

QString progressTitle(OutputKind kind)
{
    switch (kind) {
        case OutputKind::WebP:
            return QStringLiteral("Generate animated WebP");
        case OutputKind::Apng:
            return QStringLiteral("Generate animated PNG");
        case OutputKind::Mp4:
            return QStringLiteral("Generate MP4");
        default:
            return QStringLiteral("Generate WebM");
    }
}

}  // namespace

AnimationWritten writeAnimationOutput(TAVIForm& w, GenerateState& state, const QString& path, OutputKind kind)
{
    Project& project = w.project();
    CommandRail& rail = w.rail();
    AnimationWritten written;
    // the options the project keeps, once one of these outputs was used
    if (project.settings.Formats)
        takeStored(state.animation, *project.settings.Formats);
    AnimationOptionsValues chosen;
    {
        QWidget* shown = nullptr;  // the form, once made: the estimate's progress sits over it
        const auto estimate = [&project, &rail, &state, &shown]() -> QString {
            EstimateOptions o;
            o.webp = state.animation.webp;
            o.apng = state.animation.apng;
            o.video = videoOptions(state.animation, OutputKind::Mp4);
            o.video.maxBytes = 0;
            const std::vector<SizeEstimate> sizes =
                rail.work({nullptr, QCoreApplication::translate("AnimationOutput", "Estimating sizes"), true,
                           project.frames.count(), 100, shown},
                          [&](ProgressSink& sink) {
                              return estimateOutputSizes(project,
                                                         {OutputKind::Gif, OutputKind::WebP, OutputKind::Apng,
                                                          OutputKind::Mp4, OutputKind::WebM},
                                                         o, sink);
                          });
            return QString::fromStdString(estimateLine(sizes));
        };
        TAnimationOptionsForm form(QFileInfo(path).fileName(), kind, state.animation, estimate, &w);
        shown = &form;
        if (!state.dialogs->animationOptions(form))
            return written;
        chosen = form.values();
    }
    written.asked = true;
    state.animation = chosen;
    if (const FormatOptions stored = storedOf(chosen); project.settings.Formats != stored) {
        project.settings.Formats = stored;
        state.output.OptionsChanged = true;  // the project has something to save
    }
    const std::string file = path.toStdString();
    const std::int64_t budget = chosen.maxBytes();
    CommandRail::Work how;
    how.held = w.frameStrip();
    how.progressTitle = progressTitle(kind);
    how.cancellable = true;
    how.frames = project.frames.count();
    const OutputResult result = rail.work(how, [&](ProgressSink& sink) {
        switch (kind) {
            case OutputKind::WebP:
                return budget > 0 ? generateWebpUnderBudget(project, chosen.webp, budget, file, sink)
                                  : generateWebpFile(project, chosen.webp, file, sink);
            case OutputKind::Apng:
                return generateApngFile(project, chosen.apng, file, sink);
            default:
                return generateVideoFile(project, file, videoOptions(chosen, kind), sink);
        }
    });
    rail.showErrors(result.messages);
    written.ok = result.ok;
    if (result.budget)
        written.budget = QString::fromStdString(budgetReportText(*result.budget));
    return written;
}

}  // namespace pelko
