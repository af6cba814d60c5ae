#pragma once

#include <QFrame>
#include <functional>
#include <string>
#include <vector>

#include "charts/chart_wnd.h"

class Prompts;

// Hosts a chart in a window with a sunken client edge: paint events draw the chart,
// mouse events go to its cursor handlers, and once export is enabled a right-click
// offers "Export…", "Export Data…" where the chart's owner gives its data, and the
// owner's own entries.
class ChartView : public QFrame, public IChartHost {
public:
    ChartView(CChartWnd& chart, QWidget* parent);
    // The chart outlives its window: it no longer has a host.
    ~ChartView() override;

    // Places the window at the rectangle (in the parent's pixels) and initialises the
    // chart with its client rectangle.
    void Create(const Rect& windowRect);

    // Moves the window to the rectangle after a resolution change: the chart keeps its
    // state and takes the new client rectangle; repaints.
    void Relayout(const Rect& windowRect);

    // Offers "Export…" on a right-click: PNG and SVG of the window's picture, PDF of the
    // printed page in the orientation (1 portrait, 2 landscape). The file dialog starts
    // in the folder that startFolder gives and proposes the chart's name.
    void EnableExport(Prompts& prompts, int orientation, std::function<std::string()> startFolder,
                      std::u16string chartName);
    // Asks for a file name and writes the chart there; false when cancelled or failed
    // (a failure is reported).
    bool ExportChart();

    // Offers "Export Data…": the table that `csv` gives (UTF-8 CSV) into a file, proposed
    // under the default name.
    void EnableDataExport(std::function<std::string()> csv, std::u16string defaultName);
    // Asks for a file name and writes the table there; false when cancelled or failed
    // (a failure is reported).
    bool ExportData();

    // An entry of the right-click menu below the export entries, checked while `checked`
    // says so and greyed while `enabled` (when given) says no; choosing it runs `toggle`.
    void AddMenuEntry(const QString& label, std::function<bool()> checked, std::function<void()> toggle,
                      std::function<bool()> enabled = {});
    // An entry that turns the chart's flag on and off, the chart repainted.
    void AddMenuToggle(const QString& label, bool& flag) {
        AddMenuEntry(label, [&flag] { return flag; }, [this, &flag] {
            flag = !flag;
            update();
        });
    }

    void CaptureMouse() override { grabMouse(); }
    void ReleaseMouse() override { releaseMouse(); }
    void RepaintNow() override { repaint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // The arrow keys move the cursor (ten pixels with Shift); the menu key and Shift+F10
    // open the right-click menu.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The right-click menu at the point (global pixels).
    void ShowMenu(const QPoint& at);

    Point ClientPoint(const QMouseEvent* event) const;

    CChartWnd& m_chart;
    Prompts* m_pPrompts = nullptr;  // set once export is enabled
    int m_nOrientation = 2;
    std::function<std::string()> m_startFolder;
    std::u16string m_strChartName;
    std::function<std::string()> m_dataCsv;
    std::u16string m_strDataName;
    struct MenuEntry {
        QString label;
        std::function<bool()> checked;
        std::function<void()> toggle;
        std::function<bool()> enabled;
    };
    std::vector<MenuEntry> m_menuEntries;
};
