#pragma once

#include <QDialog>
#include <QPointer>
#include <optional>

#include "platform/window_messages.h"
#include "platform/dialog_builder.h"

class Canvas;
class ToolWindow;

// The window of a tool window: a modeless dialog that hands its close box, Esc, Enter
// and painting to the object that owns it.
class ToolDialog : public QDialog {
public:
    ToolDialog(ToolWindow& owner, QWidget* parent);

    void reject() override;  // Esc
    void accept() override;  // Enter without a default button of the template

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    ToolWindow& m_owner;
    bool m_bWatchingScreen = false;
};

// A modeless tool window: a persistent object whose window is created from its dialog
// template and destroyed again, while the object with its inputs and results lives on.
// m_bOpen is true exactly while the window exists.
class ToolWindow : public IMessageTarget {
public:
    explicit ToolWindow(int templateId) : m_nTemplate(templateId) {}
    ToolWindow(const ToolWindow&) = delete;
    ToolWindow& operator=(const ToolWindow&) = delete;
    ~ToolWindow() override;

    // The window moved to a screen of another resolution; also for tests.
    void DpiChanged() { OnDpiChanged(); }

    // Creates the window as a modeless child of the parent, runs OnInitDialog, shows it
    // and gives it the keyboard focus. Nothing when the window exists already.
    void Create(QWidget* parent);
    // Destroys the window. Safe from the window's own handlers: the widgets go when
    // control is back in the event loop.
    void DestroyWindow();

    QDialog* Window() const { return m_pWindow; }
    const DialogControls& Controls() const { return m_controls; }

    // The window messages of the tool window; none by default.
    intptr_t OnWindowMessage(unsigned, uintptr_t, intptr_t) override { return 0; }

    // The close box, Esc and the window's own close command; also the owner's way to
    // close it.
    virtual void OnClose() { DestroyWindow(); }

    bool m_bOpen = false;
    // Whether the window opens beside its owner (else the window places itself).
    bool m_bPlaceBeside = true;

protected:
    friend class ToolDialog;

    // The window exists with its controls: the dialog's own initialisation.
    virtual void OnInitDialog() {}
    // Enter, where the template has no default button.
    virtual void OnEnter() {}
    // Painting on the dialog's page, below the controls, in the template's pixels.
    virtual void OnPaint(Canvas&) {}
    // The window moved to a screen of another resolution.
    virtual void OnDpiChanged() {}

private:
    // The window's place: where it was last closed in this session, else beside its owner.
    void Place(QWidget* owner);

    int m_nTemplate;
    std::optional<QPoint> m_lastPosition;  // frame position when it was last closed
    QPointer<ToolDialog> m_pWindow;
    DialogControls m_controls;
};
