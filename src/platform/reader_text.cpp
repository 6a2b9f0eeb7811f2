#include "platform/reader_text.h"

#include <QByteArray>

#include "platform/editor_font.h"

namespace travik {

ReaderText::ReaderText(QWidget* parent)
    : QsciScintilla(parent),
      direct_(reinterpret_cast<DirectFunction>(SendScintillaPtrResult(SCI_GETDIRECTFUNCTION))),
      directPointer_(SendScintillaPtrResult(SCI_GETDIRECTPOINTER)) {
    // Only what a reader needs: no margins, no change notices.
    send(SCI_SETMODEVENTMASK, 0);
    send(SCI_SETMARGINS, 0);
    send(SCI_SETWRAPMODE, SC_WRAP_NONE);
    send(SCI_SETSCROLLWIDTHTRACKING, 1);
    send(SCI_SETSCROLLWIDTH, 1);
    send(SCI_SETLAYOUTCACHE, SC_CACHE_PAGE);
    send(SCI_SETCARETLINEVISIBLE, 0);
    // The editor's face and size.
    const QByteArray family = editorFontFamily();
    send(SCI_STYLESETFONT, STYLE_DEFAULT, reinterpret_cast<intptr_t>(family.constData()));
    send(SCI_STYLESETSIZE, STYLE_DEFAULT, kEditorFontPoints);
    send(SCI_STYLESETBOLD, STYLE_DEFAULT, 1);
    send(SCI_STYLESETFORE, STYLE_DEFAULT, 0);
    send(SCI_STYLESETBACK, STYLE_DEFAULT, 0xFFFFFF);
    send(SCI_STYLECLEARALL);
}

void ReaderText::setUpDocument() {
    send(SCI_SETCODEPAGE, SC_CP_UTF8);
    send(SCI_SETTABWIDTH, 8);
    send(SCI_SETUNDOCOLLECTION, 0);
    send(SCI_SETREADONLY, 1);
}

}  // namespace travik
