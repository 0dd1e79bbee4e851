// The link pointer: a magnifying glass drawn in code, 32 x 32, its hot spot
// at (9, 8), the middle of the lens.
#pragma once

#include <QCursor>

// The cursor, made once on first use (needs the Qt application).
const QCursor& LinkCursor();
