#include "engine/project/source_reader.h"

#include <zstd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_set>

namespace pelko {

Picture GifSourceFrame::toPicture() const
{
    if (empty)
        return {};
    Picture picture(rect.width, rect.height);
    static const GifColorTable kBlack{};
    const GifColorTable& table = colors ? *colors : kBlack;
    const std::size_t w = std::size_t(rect.width);
    std::vector<std::uint8_t> unpacked;
    if (packed) {
        // a frame that does not unpack to the whole sub-image shows what it
        // gave, and the first colour past it, as short indices do
        unpacked.resize(w * std::size_t(rect.height));
        const std::size_t size =
            ZSTD_decompress(unpacked.data(), unpacked.size(), indices.data(), indices.size());
        unpacked.resize(ZSTD_isError(size) ? 0 : size);
    }
    const std::vector<std::uint8_t>& indices = packed ? unpacked : this->indices;
    // the table as the picture's byte order, so a pixel is one lookup
    std::array<std::array<std::uint8_t, 3>, 256> bgr;
    for (std::size_t i = 0; i < 256; ++i)
        bgr[i] = {std::uint8_t(blueOf(table[i])), std::uint8_t(greenOf(table[i])),
                  std::uint8_t(redOf(table[i]))};
    for (int y = 0; y < picture.height(); ++y) {
        std::uint8_t* out = picture.row(y);
        const std::size_t rowStart = std::size_t(y) * w;
        const std::size_t known = indices.size() > rowStart ? std::min(w, indices.size() - rowStart) : 0;
        const std::uint8_t* in = indices.data() + (known ? rowStart : 0);
        std::size_t x = 0;
        for (; x < known; ++x, out += 3) std::memcpy(out, bgr[in[x]].data(), 3);
        for (; x < w; ++x, out += 3) std::memcpy(out, bgr[0].data(), 3);
    }
    return picture;
}

void GifSourceFrame::pack()
{
    constexpr std::size_t kWorthPacking = 4096;
    if (packed || indices.size() < kWorthPacking)
        return;
    std::vector<std::uint8_t> out(ZSTD_compressBound(indices.size()));
    const std::size_t size = ZSTD_compress(out.data(), out.size(), indices.data(), indices.size(), 1);
    if (ZSTD_isError(size) || size > indices.size() / 2)
        return;  // noise: kept as it is
    out.resize(size);
    out.shrink_to_fit();
    indices = std::move(out);
    packed = true;
}

std::size_t GifSourceFrame::byteSize() const
{
    return sizeof(GifSourceFrame) + indices.capacity();
}

std::size_t GifSource::byteSize() const
{
    std::size_t bytes = sizeof(GifSource);
    std::unordered_set<const GifColorTable*> tables;
    for (const GifSourceFrame& f : frames) {
        bytes += f.byteSize();
        if (f.colors && tables.insert(f.colors.get()).second)
            bytes += sizeof(GifColorTable);
    }
    return bytes;
}

}  // namespace pelko
