// DibFile: the picture object of every inline picture of a page.
#pragma once

class DibFile {
public:
    DibFile();
    virtual ~DibFile();
};
