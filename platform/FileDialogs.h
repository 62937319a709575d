// The open and save file dialogs behind one seam, so that tests give the
// file name without a dialog.
#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace FileDialogs {
enum class FileDialogKind {
    Open,  // takes an existing file only
    Save,  // any name; an existing file is replaced without a question
};

struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::Open;
    QString filter;         // Qt's form: "Description (*.ext);;Other (*)"
    QString defaultSuffix;  // added to a name typed without one
};

// The chosen file name, or nothing when the user cancelled.
using Handler = std::function<std::optional<QString>(QWidget *parent, const FileDialogRequest &request)>;

std::optional<QString> chooseFile(QWidget *parent, const FileDialogRequest &request);

// Replaces the dialogs (tests answer with a name or a cancel); an empty
// handler puts the real dialogs back. Returns the previous handler.
Handler setHandler(Handler handler);
}
