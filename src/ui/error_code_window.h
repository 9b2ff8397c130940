#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>
#include <memory>

namespace Ui {
class CTWKErrorCodeWindow;
}

// Shows one failed database operation: the Oracle error text beside the error
// icon, and a link to the explanation page for the error number.
class CTWKErrorCodeWindow : public QDialog {
    Q_OBJECT

public:
    explicit CTWKErrorCodeWindow(QWidget* parent = nullptr);
    ~CTWKErrorCodeWindow() override;

    // Called once before DoModal; the text is shown exactly as given.
    void SetOracleError(std::int32_t code, const QString& text);
    int DoModal();

private:
    std::unique_ptr<Ui::CTWKErrorCodeWindow> m_form;
};
