// Fuzz target for a GIF read as the frames' source: any bytes either read or
// give the reader's error text, and every sub-image read becomes a picture of
// its own size, whether its indices were kept packed or not.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/gif/gif_settings.h"
#include "engine/image/ppm.h"
#include "engine/project/source_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Smaller limits keep each run fast; the checks are the same.
    pelko::GIFImageMaxFramePixels = 1 << 22;
    pelko::GIFImageMaxTotalPixels = 1 << 24;
    static const std::string path = (std::filesystem::temp_directory_path() /
                                     ("pelko_fuzz_source_" + std::to_string(::getpid()) + ".gif"))
                                        .string();
    static auto reader = pelko::makeFileSourceReader();
    pelko::writeFile(path, std::vector<std::uint8_t>(data, data + size));
    std::string error;
    const std::optional<pelko::GifSource> gif = reader->readGif(path, error);
    std::remove(path.c_str());
    if (!gif) {
        if (error.empty())
            std::abort();  // a refusal always says why
        return 0;
    }
    for (const pelko::GifSourceFrame& frame : gif->frames) {
        const pelko::Picture picture = frame.toPicture();
        if (!frame.empty && (picture.width() != frame.rect.width || picture.height() != frame.rect.height))
            std::abort();
    }
    return 0;
}
