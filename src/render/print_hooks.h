// The printing seams of the layout pass: the page-break check after every
// element and line break of a printing pass, and the end of a printing pass.
// The job around them is the view's (view/view_print_job.h).
#pragma once

#include <cstdint>

struct LayoutPass;

// The page-break check, on printing passes only (false on any other). With
// limit = layoutRect.bottom - lineHeight - 42, a line whose top reaches the
// limit does not fit: a repaint pass moves scrollY on by lineTop -
// layoutRect.top - 15 (so that line begins the next page at layoutRect.top +
// 15), drops the run font and returns true (the pass ends); a full pass only
// records that offset as firstPageBreak, once, and goes on.
bool PageBreakCheck(LayoutPass& pass);
// The same check for a block whose top is at view y top and whose bottom is
// at view y bottom (a table row): it breaks before the block when the block
// does not fit on what is left of the page but fits on a page of its own.
bool PageBreakBefore(LayoutPass& pass, int64_t top, int64_t bottom);

// The end of a printing pass: a full pass leaves scrollY at firstPageBreak; a
// repaint pass that reached the end of the list without a break moves
// scrollY on by one page body (layoutRect height - 42). Either records in the
// pass's result whether the document ended on this page.
void EndPrintingPass(LayoutPass& pass);
