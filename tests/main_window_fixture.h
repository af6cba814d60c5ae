#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>

#include "app/heliora_dlg.h"
#include "fake_prompts.h"

// The main dialog on the offscreen platform, started on 21 June 2020, with fake prompts
// and a folder of its own for files.
class MainWindowFixture : public testing::Test {
protected:
    MainWindowFixture() : main(prompts, [] { return QDate(2020, 6, 21); }) {
        char pattern[] = "/tmp/heliora-window-XXXXXX";
        dir = mkdtemp(pattern);
    }
    ~MainWindowFixture() override { std::filesystem::remove_all(dir); }

    // Runs what was posted, and deletes the windows that were closed.
    static void Settle() {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    FakePrompts prompts;
    CHelioraDlg main;
    std::filesystem::path dir;
};
