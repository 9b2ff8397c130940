#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>
#include <memory>

#include "ui/wrapped_text.h"

namespace Ui {
class CTWKErrorCodeWindow;
}

// Shows one failed database operation: the Oracle error text beside the error
// icon, and a link to the explanation page for the error number. The text's
// lines end only after spaces and commas, so that file names stay whole; the
// dialog grows to show the whole text, up to the screen's height, and scrolls
// what is left; Ctrl+C copies the selected part of the text, or else the whole
// message, as a desktop message box does.
class CTWKErrorCodeWindow : public QDialog {
    Q_OBJECT

public:
    explicit CTWKErrorCodeWindow(QWidget* parent = nullptr);
    ~CTWKErrorCodeWindow() override;

    // Called once before DoModal; the text is shown exactly as given.
    void SetOracleError(std::int32_t code, const QString& text);
    int DoModal();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowTextWrappedAt(int width);
    void FitToText();
    void CopyMessage() const;

    std::unique_ptr<Ui::CTWKErrorCodeWindow> form_;
    QString errorText_;
    ui::WrappedText shownText_;
    bool fitted_ = false;
};
