// The content-type probe of the Qt program: the shared MIME database of the
// desktop, read by QMimeDatabase, judging a file by its bytes alone.
#pragma once

#include "platform/launcher.h"

class QtContentTypeProbe final : public ContentTypeProbe {
public:
    // The type QMimeDatabase finds in the file's content (MatchContent, the
    // name ignored), its aliases and all its ancestors. Empty for a file that
    // is not regular, which is never opened (a FIFO would block).
    std::vector<std::string> ContentTypesOf(const std::string& path) const override;
};
