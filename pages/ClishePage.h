// A run of consecutive caption lines of the register in a string grid, one
// row per line: the cliché (lines printed at the head of a receipt) and the
// advertising text (lines printed at its end) are two instances.
#pragma once

#include "SettingsPage.h"

#include <memory>

class QKeyEvent;
class QLineEdit;
class GridTable;
class StringGrid;
namespace Ui {
class ClishePage;
}

class ClishePage : public SettingsPage {
    Q_OBJECT
public:
    // Line i (from 1) is caption purpose firstPurpose + i - 1.
    ClishePage(PageOwner *owner, int firstPurpose, int lineCount);
    ~ClishePage() override;

    // Reads the lines' table, then fits the text column to the register's limit.
    void readSettings(ProgressDialog *progress) override;

    int firstPurpose() const { return m_firstPurpose; }
    int lineCount() const { return m_lineCount; }
    // The grid is announced to assistive technology by the heading shown above its panel.
    void nameGrid(const QString &heading);

private:
    StringGrid *stringGrid() const;
    // The register's text limit, from the last line read.
    int lineLimit() const;
    void fitTextColumn();

    // The open editor takes a line no longer than the register's limit.
    void limitLineEditor();
    bool clisheKeyPress(QKeyEvent *event);
    bool insertLine(QLineEdit &editor);
    bool removeEmptyLine(QLineEdit &editor);
    void moveCell(int col, int fromRow, int toRow);
    void showInEditor(QLineEdit &editor, const QString &text);

    std::unique_ptr<Ui::ClishePage> ui;
    std::unique_ptr<GridTable> m_lines;
    const int m_firstPurpose;
    const int m_lineCount;
};
