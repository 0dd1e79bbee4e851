// Documented in qt_content_types.h
#include "qt/qt_content_types.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QMimeType>

std::vector<std::string> QtContentTypeProbe::ContentTypesOf(const std::string& path) const {
    // File names are bytes; QFile's decoding gives the name that opens the
    // same file again.
    const QFileInfo file(QFile::decodeName(QByteArray::fromStdString(path)));
    if (!file.isFile()) return {};
    const QMimeType type = QMimeDatabase().mimeTypeForFile(file, QMimeDatabase::MatchContent);
    if (!type.isValid()) return {};
    std::vector<std::string> names{type.name().toStdString()};
    for (const QString& alias : type.aliases()) names.push_back(alias.toStdString());
    for (const QString& ancestor : type.allAncestors()) names.push_back(ancestor.toStdString());
    return names;
}
