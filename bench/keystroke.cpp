// A keystroke in a subtitle area as the operator feels it, in the real
// window on the offscreen platform: a subtitle area of 64 x 32 holding a
// document of 200 characters in two styles, shown by a click on its tree
// node; each keystroke is a key press and release sent to the word editor,
// then the event loop runs until it is idle, so the handler, the area's
// rendering and the window's painting all count. Characters and backspaces
// take turns, so the document stays at 200 and 201 characters.
// The figure is printed with its verdict (bench/verdict.h): below 5 ms.
//
// Usage: bench_keystroke [runs]   (default 201)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidgetItem>

#include "led_text_style.h"
#include "verdict.h"
#include "window_bench.h"
#include "window/dock_parts.h"
#include "window/text/word_panel_parts.h"
#include "window/main/tree_rules.h"
#include "model/defaults.h"
#include "model/globals.h"
#include "model/series.h"
#include "model/startup_model.h"
#include "model/vocabulary.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "platform/richtext/document_file.h"
#include "platform/richtext/rich_document.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/dispatch.h"
#include "platform/widgets/rich_edit.h"
#include "platform/widgets/tree_view.h"

namespace {

using namespace qm::bench;

constexpr double kKeystrokeTargetMs = 5.0;
constexpr int kSubtitleType = 3;

// 200 characters of Chinese, digits and letters in items of 20, the two
// styles taking turns.
void fillSubtitleDocument(qm::rich::RichDocument& doc)
{
    const QString base = QString::fromUtf8("欢迎光临本店今日特价商品一律八折优惠2024AB");
    const qm::rich::TextStyle styles[] = {ledStyle(qm::rgbColor(255, 0, 0), false),
                                          ledStyle(qm::rgbColor(0, 255, 0), true)};
    QString text;
    for (int k = 0; k < 200; ++k)
        text += base[k % base.size()];
    for (int k = 0; k < 200; k += 20)
        doc.appendText(text.mid(k, 20), styles[(k / 20) % 2]);
}

// Screen 1 of 512 x 32 with one program holding the subtitle area 64 x 32,
// whose document is `file`; returns the area's tree node.
qm::TTreeNode* buildProject(TMAINForm& form, const std::string& storedFile)
{
    resizeScreens(1);
    xitongchushihuaxianshiping(1);
    CardSeries = 2;
    applySeriesLimits();
    TxianshipingProp& s = ScreenProps[0];
    s.WidthDots = 512;
    s.HeightDots = 32;
    s.ProgramCount = 1;
    CurScreenNo = 1;
    CurProgramNo = 1;
    chushihuajiemu(1, 1);
    TjiemuProp& j = s.Programs[1];
    j.ProgramName = G("节目1");
    const std::string& word = AreaTypeNames[kSubtitleType];
    initAreaForType(1, 1, 1, word);
    j.AreaType[1] = word;
    j.AreaName[1] = word + "-1";
    j.AreaX[1] = 0;
    j.AreaY[1] = 0;
    j.AreaWidth[1] = 64;
    j.AreaHeight[1] = 32;
    j.AreaFile[1] = storedFile;
    j.AreaCount = 1;
    CurScreenName = s.ScreenName;
    CurProgramName = j.ProgramName;

    qm::TTreeModel& tree = form.docks->RzCheckTree1->Items();
    tree.clear();
    qm::TTreeNode* screenNode = tree.addChild(nullptr, s.ScreenName);
    screenNode->setImageIndex(20);
    qm::TTreeNode* programNode = tree.addChild(screenNode, j.ProgramName);
    programNode->setImageIndex(21);
    qm::TTreeNode* areaNode = tree.addChild(programNode, j.AreaName[1]);
    for (const qm::window::AreaAddRow& row : qm::window::areaAddRows())
        if (row.type() == kSubtitleType)
            areaNode->setImageIndex(row.treeImage);
    form.docks->RzCheckTree1->FullExpand();
    return areaNode;
}

void keyClick(QWidget* editor, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(editor, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(editor, &release);
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qm::Application app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 201;

    WindowBenchHome home;
    if (!home.start())
        return 1;

    TMAINForm form;
    form.FormCreate();
    form.show();
    runUntilIdle();

    const std::filesystem::path docFile = std::filesystem::path(DocumentsDir) / "字幕通知.vmf";
    std::filesystem::create_directories(docFile.parent_path());
    std::string error;
    qm::rich::RichDocument doc;
    fillSubtitleDocument(doc);
    if (!qm::rich::saveDocument(docFile, doc, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    qm::TTreeNode* areaNode = buildProject(form, qm::paths::toStored(docFile).value_or(""));
    qm::TTreeView& tree = *form.docks->RzCheckTree1;
    QTreeWidgetItem* item = tree.itemOf(areaNode);
    tree.scrollToItem(item);
    runUntilIdle();
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(item).center());
    runUntilIdle();

    qm::TRichViewEdit* editor = form.wordPanel->RichViewEdit2;
    if (!editor->isVisible() || editor->toPlainText().size() != 200) {
        std::fprintf(stderr, "the subtitle area's editor is not shown with its document (%lld characters)\n",
                     static_cast<long long>(editor->toPlainText().size()));
        return 1;
    }
    editor->setFocus();
    editor->moveCursor(QTextCursor::End);
    runUntilIdle();

    std::vector<double> ms;
    for (int k = 0; k <= runs; ++k) {
        const bool typeChar = k % 2 == 0;
        const auto start = Clock::now();
        if (typeChar)
            keyClick(editor, Qt::Key_unknown, QString::fromUtf8("字"));
        else
            keyClick(editor, Qt::Key_Backspace, QString());
        runUntilIdle();
        if (k > 0)
            ms.push_back(msSince(start));
    }
    if (editor->toPlainText().size() < 200) {
        std::fprintf(stderr, "the keystrokes did not reach the document\n");
        return 1;
    }
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2];
    std::printf("keystroke in a subtitle area 64 x 32 of 200 characters, to idle: median %.2f ms, range "
                "%.2f-%.2f ms over %d runs\n",
                median, ms.front(), ms.back(), runs);
    qm::bench::Verdicts verdicts;
    verdicts.latencyMs("subtitle keystroke (64 x 32, 200 characters), to idle", median, kKeystrokeTargetMs);
    home.reportBoxes();
    return verdicts.finish();
}
