#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <vector>

// Answers every modal window that comes up over `owner` while it lives:
// records what it showed and closes it with its OK button.
class ModalAnswerer : public QObject {
    Q_OBJECT

public:
    struct Seen {
        QString objectName;  // "CTWKErrorCodeWindow", "CAboutDlg"; empty for message boxes
        QString title;
        QString text;  // a message box's text, or the error dialog's error text
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        bool ownedByOwner = false;
        Qt::WindowModality modality = Qt::NonModal;
    };

    explicit ModalAnswerer(QWidget* owner);

    const std::vector<Seen>& seen() const { return seen_; }

private:
    void Answer();

    QPointer<QWidget> owner_;
    QTimer timer_;
    std::vector<Seen> seen_;
};
