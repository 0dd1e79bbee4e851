// PagePictures: the decoded pictures of one page, one per file, and the
// memory budget they share.
//
// A page may show the same file in any number of <IMG> tags; it is decoded
// once and every picture record of the page holds the same DibFile (so its
// device bitmap is made once too). A file is known by its device and inode
// (so every name of it, hard link or symbolic, is the one file), its size and
// its modification time: a file that changes on disk is another file, and is
// loaded again when a picture is retried. Files that could not be loaded are
// remembered the same way, so a page that repeats a broken or oversized
// picture pays for the refusal once.
//
// The budget counts what the page's pictures cost: each DIB and the 32-bit
// device bitmap it is drawn from (width x height x 4 bytes, counted at the
// load, before the first drawing makes it), or the most the decode held at
// once when that was more, and for a picture that did not decode the work
// its header asked for. A picture that would take the page past the budget
// is refused; the page remembers that it happened, so the picture pass can
// say why some pictures show their alt text.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>

class DibFile;

// The most decoded picture memory one page may hold: 1 GiB.
inline constexpr std::uint64_t kPagePictureBudget = std::uint64_t(1) << 30;

// The most SVG documents one page draws, inline pictures and files
// together: every drawing costs the renderer's start, whatever its size, so
// a page of a million tiny pictures would take minutes. Past it, an SVG
// picture shows its alt text.
inline constexpr std::uint32_t kPageSvgDrawMax = 10000;

// What the status line shows when a page's pictures went past the budget.
inline constexpr const char kPagePictureBudgetText[] =
    "Some pictures were not shown: the page's pictures exceed 1024 MB.";

// A picture file as it was when it was loaded: the file (device and inode,
// whatever name it was reached by) and its size and modification time.
struct PictureFileKey {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    // The width and height attributes an SVG file is drawn for (0 x 0 for
    // other pictures): one file asked for at two sizes is two pictures.
    std::uint32_t askedWidth = 0, askedHeight = 0;

    bool operator<(const PictureFileKey& other) const {
        return std::tie(device, inode, size, modifiedSeconds, modifiedNanoseconds, askedWidth, askedHeight) <
               std::tie(other.device, other.inode, other.size, other.modifiedSeconds,
                        other.modifiedNanoseconds, other.askedWidth, other.askedHeight);
    }
};

// What the memory of a picture of width x height pixels and a DIB of dibBytes
// counts against the budget: the DIB plus its 32-bit device bitmap.
std::uint64_t PictureCost(std::uint64_t dibBytes, std::uint64_t width, std::uint64_t height);

class PagePictures {
public:
    explicit PagePictures(std::uint64_t budget = kPagePictureBudget) : m_budget(budget) {}

    // The outcome remembered for a file.
    struct Entry {
        std::shared_ptr<const DibFile> picture;  // null: the file was refused
        bool overBudget = false;                 // refused because of the budget
    };

    // The entry of key, or null when the file has not been tried.
    const Entry* Find(const PictureFileKey& key) const;
    // Remembers a loaded picture (which must already be charged) or, with a
    // null picture, a refusal (overBudget: one for the budget). False when
    // memory for the entry runs out (the page then simply does not remember
    // it).
    bool Remember(const PictureFileKey& key, std::shared_ptr<const DibFile> picture,
                  bool overBudget = false) noexcept;

    // Whether cost more bytes fit in the budget beside what is charged.
    bool Fits(std::uint64_t cost) const { return cost <= m_budget && m_charged <= m_budget - cost; }
    // Charges cost when it fits; false (nothing charged) when it does not,
    // and the page is marked as having gone past its budget.
    bool Charge(std::uint64_t cost);
    // Marks the page as having refused a picture for the budget.
    void NoteOverBudget() { m_overBudget = true; }

    std::uint64_t Budget() const { return m_budget; }
    std::uint64_t Charged() const { return m_charged; }
    // What is left of the budget.
    std::uint64_t Room() const { return m_budget - m_charged; }
    // True once a picture of the page was refused because of the budget.
    bool OverBudget() const { return m_overBudget; }
    // Counts one more SVG drawing; false (nothing counted) once the page
    // has made kPageSvgDrawMax of them.
    bool TakeSvgDraw() {
        if (m_svgDraws >= kPageSvgDrawMax) return false;
        ++m_svgDraws;
        return true;
    }

    // The number of files remembered (loaded or refused).
    std::size_t Files() const { return m_files.size(); }

    // Forgets every file and the charge (a page's content is freed). The
    // pictures stay alive while picture records still hold them.
    void Clear();

private:
    std::uint64_t m_budget;
    std::uint64_t m_charged = 0;
    bool m_overBudget = false;
    std::uint32_t m_svgDraws = 0;
    std::map<PictureFileKey, Entry> m_files;
};
