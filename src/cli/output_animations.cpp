// The animated WebP and PNG halves of "make" and "generate".

#include "cli/output_options.h"
#include "cli/terminal_progress.h"
#include "engine/output/size_budget.h"

namespace pelko::cli {

int writeWebpOutput(const Project& project, const std::string& path, const OutputOptions& options)
{
    WebpOptions webp = options.webp;
    // the options the project keeps, where none are given
    if (const std::optional<FormatOptions>& kept = project.settings.Formats) {
        if (!options.qualityGiven)
            webp.quality = kept->WebpQuality;
        if (!options.webpGiven) {
            webp.lossless = kept->WebpLossless;
            webp.minimizeSize = kept->WebpMinimize;
            webp.keyFrameSpacing = kept->WebpKeyframes;
        }
    }
    webp.loops = options.gif.loops;
    webp.jobs = options.jobs;
    TerminalProgress progress(options.progressLabel, project.frames.count(), options.quiet);
    const OutputResult result = options.maxBytes > 0
                                    ? generateWebpUnderBudget(project, webp, options.maxBytes, path, progress)
                                    : generateWebpFile(project, webp, path, progress);
    progress.finish();
    return finishOutput(path, result);
}

int writeApngOutput(const Project& project, const std::string& path, const OutputOptions& options)
{
    ApngOptions apng;
    if (project.settings.Formats)
        apng.level = project.settings.Formats->ApngLevel;
    apng.loops = options.gif.loops;
    apng.jobs = options.jobs;
    TerminalProgress progress(options.progressLabel, project.frames.count(), options.quiet);
    const OutputResult result = generateApngFile(project, apng, path, progress);
    progress.finish();
    return finishOutput(path, result);
}

}  // namespace pelko::cli
