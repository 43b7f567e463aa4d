#include "engine/colour/color_lookup.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

namespace pelko {

namespace {

constexpr std::size_t kCells = 32768;
constexpr std::size_t kPooledTables = 16;

// Zeroed cell tables waiting for a lookup.
struct CellTablePool {
    std::mutex mutex;
    std::vector<std::unique_ptr<std::uint32_t[]>> free;
};

CellTablePool& cellTablePool()
{
    static CellTablePool pool;
    return pool;
}

std::uint32_t* takeCellTable()
{
    CellTablePool& pool = cellTablePool();
    {
        std::lock_guard lock(pool.mutex);
        if (!pool.free.empty()) {
            std::uint32_t* table = pool.free.back().release();
            pool.free.pop_back();
            return table;
        }
    }
    return std::make_unique<std::uint32_t[]>(kCells).release();  // zeroed
}

void giveBackCellTable(std::uint32_t* table)
{
    std::unique_ptr<std::uint32_t[]> owned(table);
    CellTablePool& pool = cellTablePool();
    std::lock_guard lock(pool.mutex);
    if (pool.free.size() < kPooledTables)
        pool.free.push_back(std::move(owned));
}

}  // namespace

TFastColorLookup::TFastColorLookup(const Palette& palette)
    : TColorLookup(int(std::min<std::size_t>(palette.size(), 256)))
{
    for (int i = 0; i < colors_; ++i) {
        Color c = palette[std::size_t(i)];
        entries_[std::size_t(i)] = {redOf(c), greenOf(c), blueOf(c)};
    }
    unset_ = packed(0) ^ 0x100;
    cache_ = takeCellTable();
    for (int i = 0; i < colors_; ++i) {
        const RGBTriple& e = entries_[std::size_t(i)];
        const std::size_t cell = std::size_t(((e.blue >> 3) << 10) | ((e.green >> 3) << 5) | (e.red >> 3));
        if (cache_[cell] == 0)
            remember(cell, packed(i));
        byRed_[std::size_t(i)] = std::uint8_t(i);
    }
    std::stable_sort(byRed_.begin(), byRed_.begin() + colors_,
                     [this](std::uint8_t a, std::uint8_t b) { return entries_[a].red < entries_[b].red; });
}

TFastColorLookup::~TFastColorLookup()
{
    if (touched_.size() > kCells / 8)
        std::memset(cache_, 0, kCells * sizeof(std::uint32_t));
    else
        for (std::uint16_t cell : touched_) cache_[cell] = 0;
    giveBackCellTable(cache_);
}

// The smallest sum of absolute differences, the lowest index among equals.
// Walking out from the asked red in both directions, an entry whose red alone
// differs by more than the best sum so far cannot win, nor can any beyond it.
int TFastColorLookup::nearest(int red, int green, int blue) const
{
    int best = 0;
    int bestDistance = 1 << 30;
    auto consider = [&](int index) {
        const RGBTriple& e = entries_[std::size_t(index)];
        int d = std::abs(e.red - red) + std::abs(e.green - green) + std::abs(e.blue - blue);
        if (d < bestDistance || (d == bestDistance && index < best)) {
            bestDistance = d;
            best = index;
        }
    };
    // First entry with red >= the asked red.
    int lo = 0, hi = colors_;
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        if (entries_[byRed_[std::size_t(mid)]].red < red)
            lo = mid + 1;
        else
            hi = mid;
    }
    int up = lo, down = lo - 1;
    bool upOpen = up < colors_, downOpen = down >= 0;
    while (upOpen || downOpen) {
        if (upOpen) {
            int index = byRed_[std::size_t(up)];
            if (entries_[std::size_t(index)].red - red > bestDistance) {
                upOpen = false;
            } else {
                consider(index);
                upOpen = ++up < colors_;
            }
        }
        if (downOpen) {
            int index = byRed_[std::size_t(down)];
            if (red - entries_[std::size_t(index)].red > bestDistance) {
                downOpen = false;
            } else {
                consider(index);
                downOpen = --down >= 0;
            }
        }
    }
    return best;
}

}  // namespace pelko
