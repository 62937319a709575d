#include "FileDialogs.h"

#include <QFileDialog>

namespace FileDialogs {
namespace {
Handler &currentHandler()
{
    static Handler handler;
    return handler;
}

std::optional<QString> runFileDialog(QWidget *parent, const FileDialogRequest &request)
{
    QFileDialog dialog(parent);
    dialog.setNameFilter(request.filter);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (request.kind == FileDialogKind::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}
}

std::optional<QString> chooseFile(QWidget *parent, const FileDialogRequest &request)
{
    if (const Handler &handler = currentHandler())
        return handler(parent, request);
    return runFileDialog(parent, request);
}

Handler setHandler(Handler handler)
{
    // Moving leaves the stored handler unspecified, so the next line must assign it before anyone
    // calls it.
    Handler previous = std::move(currentHandler());
    currentHandler() = std::move(handler);
    return previous;
}
}
