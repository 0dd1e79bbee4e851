// Documented in page_pictures.h
#include "doc/page_pictures.h"

#include <new>

#include "image/dib_file.h"

// Documented in page_pictures.h
std::uint64_t PictureCost(std::uint64_t dibBytes, std::uint64_t width, std::uint64_t height) {
    // Sides are at most 32 bits each, so the device bitmap's bytes fit 64
    // bits only after a check; a cost that does not fit is simply too much.
    constexpr std::uint64_t kMax = UINT64_MAX;
    if (width != 0 && height > kMax / width) return kMax;
    const std::uint64_t pixels = width * height;
    if (pixels > kMax / 4) return kMax;
    const std::uint64_t device = pixels * 4;
    return dibBytes > kMax - device ? kMax : dibBytes + device;
}

// Documented in page_pictures.h
const PagePictures::Entry* PagePictures::Find(const PictureFileKey& key) const {
    auto found = m_files.find(key);
    return found == m_files.end() ? nullptr : &found->second;
}

// Documented in page_pictures.h
bool PagePictures::Remember(const PictureFileKey& key, std::shared_ptr<const DibFile> picture,
                            bool overBudget) noexcept {
    try {
        Entry& entry = m_files[key];
        entry.picture = std::move(picture);
        entry.overBudget = overBudget;
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Documented in page_pictures.h
bool PagePictures::Charge(std::uint64_t cost) {
    if (!Fits(cost)) {
        m_overBudget = true;
        return false;
    }
    m_charged += cost;
    return true;
}

// Documented in page_pictures.h
void PagePictures::Clear() {
    m_files.clear();
    m_charged = 0;
    m_overBudget = false;
    m_svgDraws = 0;
}
