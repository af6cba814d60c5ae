// "Save changes?" is asked exactly when what the user typed or chose differs from what
// was last opened or saved: not after what the program computed or derived by itself.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>

#include "main_window_fixture.h"

namespace {

class UnsavedChangesTest : public MainWindowFixture {
protected:
    UnsavedChangesTest() { main.show(); }

    void Click(int id) { main.Controls().Get<QAbstractButton>(id)->click(); }
    void Type(int id, const QString& text) { main.Controls().Get<QLineEdit>(id)->setText(text); }
    QString Shown(int id) { return main.Controls().Get<QLineEdit>(id)->text(); }
    std::string Path(const std::string& name) const { return (dir / name).string(); }

    // Saves the project as the file (the name box holds "Typed name").
    void SaveAs(const std::string& name) {
        Type(1037, "Typed name");
        prompts.fileAnswers = {Path(name)};
        Click(1057);
    }
    void Open(const std::string& name) {
        prompts.fileAnswers = {Path(name)};
        Click(1056);
        Settle();
    }
    // Closes the main window as its close box does; true when that asked first.
    bool ClosingAsks() {
        const size_t before = prompts.saveQuestions.size();
        prompts.saveAnswers = {Prompts::SaveChoice::kCancel};
        main.reject();
        return prompts.saveQuestions.size() > before;
    }
};

TEST_F(UnsavedChangesTest, SavingThenClosingAsksNothing) {
    SaveAs("Field.heliora");
    EXPECT_EQ(Shown(1037), "Field") << "the box shows the name the file holds";
    EXPECT_FALSE(ClosingAsks());
    EXPECT_FALSE(main.isVisible());
}

TEST_F(UnsavedChangesTest, ToolWindowsOpenedAndClosedChangeNothing) {
    SaveAs("Field.heliora");
    Open("Field.heliora");
    // The yield window runs a day when it opens and writes its result into the project;
    // the refraction window's Calculate turns its preset coating text into the number.
    Click(1029);
    Click(1045);
    Settle();
    ASSERT_FALSE(main.Workspace().m_project.m_YParam.m_strYield.empty()) << "the day was run";
    main.YieldDialog().OnClose();
    main.RefractionDialog().OnClose();
    Settle();
    EXPECT_FALSE(ClosingAsks());
}

TEST_F(UnsavedChangesTest, AChangedFieldStillAsks) {
    SaveAs("Field.heliora");
    Click(1029);
    Settle();
    main.YieldDialog().Controls().Get<QLineEdit>(1064)->setText("4");  // rows, not yet taken
    EXPECT_TRUE(ClosingAsks());
    EXPECT_TRUE(main.isVisible()) << "Cancel keeps the window";

    main.YieldDialog().Controls().Get<QLineEdit>(1064)->setText("1");
    EXPECT_FALSE(ClosingAsks()) << "typed back as it was";
}

TEST_F(UnsavedChangesTest, OpenAsksBeforeReplacingEdits) {
    SaveAs("Other.heliora");
    Type(1088, "Typed site");
    Click(1009);

    prompts.saveAnswers = {Prompts::SaveChoice::kCancel};
    prompts.fileAnswers = {Path("Other.heliora")};
    Click(1056);
    EXPECT_EQ(prompts.saveQuestions, std::vector<std::u16string>{u"Other.heliora"});
    EXPECT_EQ(prompts.fileAnswers.size(), 1u) << "Cancel: no file dialog";
    EXPECT_EQ(Shown(1088), "Typed site");
    EXPECT_EQ(main.Workspace().m_project.m_AParam.m_strSiteName, u"Typed site");

    prompts.saveAnswers = {Prompts::SaveChoice::kDiscard};
    Click(1056);
    EXPECT_EQ(Shown(1088), "Eglisau, Switzerland") << "discarded: the file's site";

    // Save first, then open: the edits are in the file.
    Type(1088, "Kept site");
    prompts.saveAnswers = {Prompts::SaveChoice::kSave};
    prompts.fileAnswers = {Path("Kept.heliora"), Path("Other.heliora")};
    Click(1056);
    CProjectData kept;
    ASSERT_TRUE(kept.ReadFile(Path("Kept.heliora")).m_bOk);
    EXPECT_EQ(kept.m_AParam.m_strSiteName, u"Kept site");
    EXPECT_EQ(Shown(1088), "Eglisau, Switzerland");
}

}  // namespace
