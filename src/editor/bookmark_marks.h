// The pictures of the numbered bookmarks in the editor's bookmark margin: a
// white digit on a dark blue tab, as tall as a line of text.
#pragma once

#include <QImage>
#include <QString>

namespace travik {

/// Bookmark number (0-9) as an RGBA image (bytes R, G, B, A) of the given
/// height, its digit drawn in the font family given.
QImage bookmarkImage(int number, int height, const QString& fontFamily);

}  // namespace travik
