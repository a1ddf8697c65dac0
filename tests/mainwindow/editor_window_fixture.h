#pragma once
// A model without a main window for the editor windows that work on the
// current area: a fresh data root with its folders, the vocabulary, scripted
// dialogs, screen 1 program 1 current and EditMode "keymode".

#include <memory>

#include "mainform_fixture.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/data_root.h"
#include "platform/widgets/dialogs.h"
#include "support/model_fixture.h"

namespace qm::test {

class EditorWindowFixture : public ModelFixture {
protected:
    // The application comes first: fixtures may hold windows as members.
    EditorWindowFixture() { widgetApp(); }

    void SetUp() override
    {
        ModelFixture::SetUp();
        if (HasFatalFailure())
            return;
        initstring();
        ASSERT_TRUE(qm::paths::ensureDataFolders());
        scoped_ = std::make_unique<ScopedDialogs>(dialogs);
        CurScreenNo = 1;
        CurProgramNo = 1;
        EditMode = kKeymode;
    }

    void TearDown() override
    {
        scoped_.reset();
        ModelFixture::TearDown();
    }

    ScriptedDialogs dialogs;

private:
    std::unique_ptr<ScopedDialogs> scoped_;
};

} // namespace qm::test
