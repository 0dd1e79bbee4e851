// The printing seams of the layout pass: the page-break check after every
// element and line break of a printing pass, and the end of a printing pass.
// Printing pages through the pass is built on these two calls; until then a
// printing pass behaves as a screen pass that never breaks a page.
#pragma once

struct LayoutPass;

// The page-break check. Returns true when it ended the pass (a repaint pass
// whose line no longer fits the page); may record firstPageBreak on a full pass.
bool PageBreakCheck(LayoutPass& pass);

// The end of a printing pass (moves scrollY to where the next page begins).
void EndPrintingPass(LayoutPass& pass);
