// pellix-click-links PAGE: opens PAGE in the real program on the offscreen Qt
// platform, with the real launcher and the desktop's MIME database as the
// program has them, clicks the middle of every link of the page in turn with
// QTest, and prints the status line after each click, one line a link. Made
// for scripts/hostile-check, which gives it a PATH whose xdg-open records
// what reaches it. Exit 0 when the page opened and every link was clicked,
// 1 otherwise.
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/document_template.h"
#include "app/settings.h"
#include "app/viewer_app.h"
#include "doc/document_content.h"
#include "headless/headless_save_dialog.h"
#include "headless/recording_sound_player.h"
#include "platform/launcher.h"
#include "platform/message_box.h"
#include "qt/dialogs/qt_app_dialogs.h"
#include "qt/frame/qt_main_window.h"
#include "qt/frame/qt_program_host.h"
#include "qt/qt_content_types.h"
#include "qt/qt_font_chooser.h"
#include "qt/view/qt_page_view.h"
#include "view/page_view.h"

namespace {

// Prints a message instead of waiting on a message box.
class PrintedMessages final : public MessageBox {
public:
    MessageResult Show(const std::string& text, const std::string&, MessageButtons) override {
        std::printf("message: %s\n", text.c_str());
        return MessageResult::Ok;
    }
};

void Settle() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(10);
    }
}

QWidget* PageClient(QtMainWindow& window) {
    QMdiArea* mdi = window.MdiArea();
    QMdiSubWindow* child = mdi->activeSubWindow();
    if (!child && !mdi->subWindowList().isEmpty()) child = mdi->subWindowList().last();
    auto* page = child ? qobject_cast<QtPageView*>(child->widget()) : nullptr;
    return page ? static_cast<QWidget*>(page->Client()) : nullptr;
}

// The middle of each link's first line on the page shown, in page order.
std::vector<QPoint> LinkPoints(PageDocumentTemplate& pages) {
    std::vector<QPoint> points;
    PageView* view = pages.ViewOf(pages.Shown().document);
    if (!view || !view->Content()) return points;
    for (HtmlAnchor* a = view->Content()->anchorHead; a; a = a->next) {
        if (a->x2 > a->x1) points.emplace_back((a->x1 + a->x2) / 2, (a->y1 + a->y2) / 2);
    }
    return points;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pellix-click-links PAGE\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication application(qtArgc, argv);

    AppSettings settings;
    QtProgramHost host;
    PrintedMessages messages;
    PosixLauncher launcher;
    ViewerApp viewer(host, settings, messages, launcher);
    HeadlessSaveDialog saveDialog;
    QtPageViewFactory views;
    PageDocumentTemplate pages(viewer, settings, messages, &saveDialog, views);
    RecordingSoundPlayer sound;
    QtAppDialogs dialogs;
    QtFontChooser fonts;
    viewer.SetPlatformServices(sound, dialogs, fonts, {});
    QtContentTypeProbe contentTypes;
    viewer.SetContentTypeProbe(contentTypes);
    if (!viewer.InitInstance(std::string(argv[1]))) return 1;
    auto* window = dynamic_cast<QtMainWindow*>(viewer.MainWindow());
    if (!window) return 1;
    window->resize(800, 600);
    Settle();

    const std::vector<QPoint> points = LinkPoints(pages);
    if (points.empty()) return 1;
    for (const QPoint& point : points) {
        QWidget* client = PageClient(*window);
        if (!client) return 1;
        QTest::mouseClick(client, Qt::LeftButton, Qt::NoModifier, point);
        Settle();
        std::printf("%s\n", window->MessageText().c_str());
    }
    std::fflush(stdout);
    return 0;
}
