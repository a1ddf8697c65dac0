// Each project keeps documents of its own: a new project's rich-text areas
// never take a document another project holds (New and the language
// commands keep the old project aside), and Save As to another file gives
// the project written there copies of its documents. Driven by the
// operator's clicks and keys on a started main window.

#include <gtest/gtest.h>

#include <QString>
#include <QTest>
#include <QTextCursor>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "model/globals.h"
#include "model/project_file.h"
#include "model/vocabulary.h"
#include "operator_steps.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "platform/richtext/document_file.h"
#include "platform/richtext/rich_document.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/rich_edit.h"
#include "tree_fixture.h"
#include "window/menu_parts.h"
#include "window/text/word_panel_parts.h"

namespace {

namespace fs = std::filesystem;

class OwnDocuments : public qm::test::TreeFixture {
protected:
    fs::path projects() const { return root() / "ProjectFiles"; }
    fs::path documents() const { return fs::path(DocumentsDir); }

    void toolbar(QAction* item) { qm::test::clickToolbarItem(f().menus->TBXToolbar1, item); }

    // The operator adds a subtitle area to program 1 from the tree
    // toolbar's area menu.
    void addSubtitle()
    {
        press(programNode(1));
        qm::test::clickMenuItem(f().menus->TreeAreaMenu, f().menus->TBXItem27);
    }

    // The operator types at the end of the subtitle editor, as an input
    // method hands in Chinese characters, and pauses.
    void type(const char* utf8)
    {
        qm::TRichViewEdit* edit = f().wordPanel->RichViewEdit2;
        edit->setFocus();
        edit->moveCursor(QTextCursor::End);
        for (const QChar c : QString::fromUtf8(utf8))
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
        clock.advance(2000);
    }

    // The operator opens the project file with the toolbar's Open.
    void open(const fs::path& file)
    {
        dialogs.answerFile(file.string());
        toolbar(f().menus->TBXItem48);
    }

    // The text the subtitle editor shows for area a of program 1, picked in
    // the tree.
    std::string shownText(int a)
    {
        press(areaNode(1, a));
        return f().wordPanel->RichViewEdit2->toPlainText().toStdString();
    }

    static std::string documentText(const std::string& stored)
    {
        qm::rich::RichDocument doc;
        std::string error;
        if (!qm::rich::loadDocument(qm::paths::findCaseInsensitive(qm::paths::fromStored(stored)), &doc, &error))
            return "(none: " + error + ")";
        return doc.textDocument()->toPlainText().toStdString();
    }

    // The document files program 1's areas name in a project file.
    static std::vector<std::string> areaFilesIn(const fs::path& file)
    {
        const SetAsideProject openProject;
        std::vector<std::string> files;
        if (!LoadProjectfile(file.string()).ok())
            return files;
        const TjiemuProp& j = ScreenProps[0].Programs[1];
        for (int a = 1; a <= j.AreaCount; ++a)
            files.push_back(j.AreaFile[a]);
        return files;
    }

    // The project files of the project folder other than the one named.
    std::vector<fs::path> otherProjectFiles(const fs::path& except) const
    {
        std::vector<fs::path> out;
        for (const auto& entry : fs::directory_iterator(projects())) {
            std::error_code ec;
            if (!fs::equivalent(entry.path(), except, ec))
                out.push_back(entry.path());
        }
        return out;
    }

    static std::string bytesOf(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // A document holding one line of text, in the documents folder.
    std::string writeDocument(const char* name, const char* text)
    {
        qm::rich::RichDocument doc;
        doc.appendText(QString::fromUtf8(text), qm::rich::normalTextStyle());
        std::string error;
        EXPECT_TRUE(qm::rich::saveDocument(documents() / name, doc, &error)) << error;
        return G("Documents/") + G(name);
    }
};

// The project kept aside by New, or by a language command (also the one in
// force), keeps showing its own subtitle after the new project's subtitle
// in the same place is typed and saved.
TEST_F(OwnDocuments, AProjectKeptAsideKeepsItsDocuments)
{
    struct Case {
        const char* what;
        std::function<void()> startNew;
    };
    const Case cases[] = {
        {"New", [this] { toolbar(f().menus->TBXItem39); }},
        {"the language in force",
         [this] { qm::test::clickMenuItem(f().menus->TBXSubmenuItem40, f().menus->TBXItem88); }},
        {"another language",
         [this] { qm::test::clickMenuItem(f().menus->TBXSubmenuItem40, f().menus->TBXItem93); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        toolbar(f().menus->TBXItem39);   // an empty project to start from
        for (const fs::path& other : otherProjectFiles(ProjectFileName))
            fs::remove(other);
        fs::remove_all(documents());
        fs::create_directories(documents());
        dialogs.clear();

        addSubtitle();
        ASSERT_EQ(ScreenProps[0].Programs[1].AreaName[1], G("字幕-1"));
        type("甲工程字幕");
        toolbar(f().menus->TBItem1);
        const std::string started = ProjectFileName;

        c.startNew();
        const std::vector<fs::path> kept = otherProjectFiles(started);
        ASSERT_EQ(kept.size(), 1u) << "the first project is kept aside";
        addSubtitle();
        ASSERT_EQ(ScreenProps[0].Programs[1].AreaName[1], G("字幕-1"));
        type("乙工程");
        toolbar(f().menus->TBItem1);
        ASSERT_TRUE(dialogs.boxes().empty()) << qm::test::texts(dialogs.boxTexts());

        const std::vector<std::string> first = areaFilesIn(kept[0]);
        const std::vector<std::string> second = areaFilesIn(started);
        ASSERT_EQ(first.size(), 1u);
        ASSERT_EQ(second.size(), 1u);
        EXPECT_EQ(qm::gbk::toUtf8(first[0]), "Documents/字幕-1-0-1-1.vmf") << "the name it always had";
        EXPECT_EQ(qm::gbk::toUtf8(second[0]), "Documents/字幕-1-0-1-1 (2).vmf");
        EXPECT_EQ(documentText(first[0]), std::string("甲工程字幕"));

        open(kept[0]);
        EXPECT_EQ(shownText(1), std::string("甲工程字幕"));
        open(started);
        EXPECT_EQ(shownText(1), std::string("乙工程"));
        EXPECT_TRUE(dialogs.boxes().empty()) << qm::test::texts(dialogs.boxTexts());
    }
}

// In group mode each group has its own project file: the second group's
// subtitle in the same place never changes what the first group's shows.
TEST_F(OwnDocuments, EachGroupsProjectKeepsItsDocuments)
{
    ScreenProps[0].CommMode = G("网口");
    MultiScreenMode = 1;
    for (const char* group : {"一楼", "二楼"})
        f().docks->RzCheckTree->Items().addChild(nullptr, G(group));
    const struct {
        const char* group;
        const char* text;
    } groups[] = {{"一楼", "一楼字幕"}, {"二楼", "二楼字幕"}};
    for (const auto& g : groups) {
        CurGroupName = G(g.group);   // the group the operator picked
        toolbar(f().menus->TBXItem39);
        ASSERT_EQ(fs::path(ProjectFileName).filename().string(), std::string(g.group) + ".VMP");
        addSubtitle();
        type(g.text);
        toolbar(f().menus->TBItem1);
    }
    ASSERT_TRUE(dialogs.boxes().empty()) << qm::test::texts(dialogs.boxTexts());
    for (const auto& g : groups) {
        SCOPED_TRACE(g.group);
        const fs::path file = projects() / (std::string(g.group) + ".VMP");
        const std::vector<std::string> files = areaFilesIn(file);
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(documentText(files[0]), g.text);
        open(file);
        EXPECT_EQ(shownText(1), g.text);
    }
}

// Save As to another file: the project written there names copies of its
// subtitle, image-text and picture-text-table documents; editing it never
// changes what the original file shows.
TEST_F(OwnDocuments, SaveAsGivesTheCopyDocumentsOfItsOwn)
{
    build({{3, 5, 13}});
    TjiemuProp& j = ScreenProps[0].Programs[1];
    j.AreaFile[1] = writeDocument("字幕-1-0-1-1.vmf", "甲工程字幕");
    j.AreaFile[2] = writeDocument("图文-1-0-1-2.vmf", "图文内容");
    j.AreaFile[3] = writeDocument("表格-0-1-3.vmf", "表格内容");
    const std::vector<std::string> originals(&j.AreaFile[1], &j.AreaFile[1] + 3);
    const fs::path original = projects() / "总店工程.vmp";
    ProjectFileName = original.string();
    toolbar(f().menus->TBItem1);

    // The subtitle being edited when Save As is clicked.
    press(areaNode(1, 1));
    type("，");
    const fs::path copy = root() / "分店" / "分店工程.vmp";
    fs::create_directories(copy.parent_path());
    dialogs.answerFile(copy.string());
    toolbar(f().menus->TBXItem50);
    ASSERT_EQ(dialogs.boxes().size(), 1u) << qm::test::texts(dialogs.boxTexts());
    EXPECT_EQ(dialogs.boxes()[0].request.text, G("保存成功!"));
    ASSERT_EQ(ProjectFileName, copy.string());

    const std::vector<std::string> copied = areaFilesIn(copy);
    ASSERT_EQ(areaFilesIn(original), originals) << "the original file keeps its paths";
    ASSERT_EQ(copied.size(), 3u);
    for (std::size_t a = 0; a < 3; ++a) {
        SCOPED_TRACE(qm::gbk::toUtf8(originals[a]));
        EXPECT_NE(qm::paths::findCaseInsensitive(qm::paths::fromStored(copied[a])),
                  qm::paths::findCaseInsensitive(qm::paths::fromStored(originals[a])));
        EXPECT_EQ(bytesOf(qm::paths::fromStored(copied[a])), bytesOf(qm::paths::fromStored(originals[a])));
    }
    EXPECT_EQ(documentText(copied[0]), std::string("甲工程字幕，"));

    // The copy's subtitle edited and saved: the original shows its own.
    type("分店");
    toolbar(f().menus->TBItem1);
    EXPECT_EQ(documentText(copied[0]), std::string("甲工程字幕，分店"));
    EXPECT_EQ(documentText(originals[0]), std::string("甲工程字幕，"));
    dialogs.clear();
    open(original);
    EXPECT_EQ(shownText(1), std::string("甲工程字幕，"));
    open(copy);
    EXPECT_EQ(shownText(1), std::string("甲工程字幕，分店"));
    EXPECT_TRUE(dialogs.boxes().empty()) << qm::test::texts(dialogs.boxTexts());
}

// A Save As that fails, in the copies or in the project file, leaves the
// open project naming its own documents and no copy behind, and says what
// failed.
TEST_F(OwnDocuments, AFailedSaveAsLeavesTheProjectAsItWas)
{
    struct Case {
        const char* what;
        fs::path target;
        fs::path blocked;   // made a folder holding a file: no copy can be written there
        const char* named;  // in the message (UTF-8)
    };
    const Case cases[] = {
        {"the project file", root() / "没有的文件夹" / "工程.vmp", {}, "Cannot create file"},
        {"a copy", root() / "分店工程.vmp", qm::paths::savingFileFor(documents() / "图文-1-0-1-2 (2).vmf"),
         "Documents/图文-1-0-1-2.vmf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        build({{3, 5}});
        fs::remove_all(documents());
        fs::create_directories(documents());
        TjiemuProp& j = ScreenProps[0].Programs[1];
        j.AreaFile[1] = writeDocument("字幕-1-0-1-1.vmf", "甲工程字幕");
        j.AreaFile[2] = writeDocument("图文-1-0-1-2.vmf", "图文内容");
        const std::vector<std::string> originals(&j.AreaFile[1], &j.AreaFile[1] + 2);
        if (!c.blocked.empty()) {
            fs::create_directories(c.blocked);
            std::ofstream(c.blocked / "x") << "x";
        }
        press(areaNode(1, 1));
        const std::string before = ProjectFileName;
        dialogs.clear();

        dialogs.answerFile(c.target.string());
        toolbar(f().menus->TBXItem50);
        ASSERT_EQ(dialogs.boxes().size(), 1u);
        EXPECT_EQ(dialogs.boxes()[0].request.kind, qm::BoxKind::Error);
        EXPECT_NE(qm::gbk::toUtf8(dialogs.boxes()[0].request.text).find(c.named), std::string::npos)
            << qm::test::texts(dialogs.boxTexts());
        EXPECT_FALSE(fs::exists(c.target));
        EXPECT_EQ(ProjectFileName, before);
        EXPECT_EQ(std::vector<std::string>(&j.AreaFile[1], &j.AreaFile[1] + 2), originals);
        EXPECT_EQ(f().CurFileName, originals[0]);
        for (const char* name : {"字幕-1-0-1-1 (2).vmf", "图文-1-0-1-2 (2).vmf"})
            EXPECT_FALSE(fs::is_regular_file(documents() / name)) << name;
    }
}

} // namespace
