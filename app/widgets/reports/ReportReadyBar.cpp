/*
 * Offers a finished report to the user: showing the bar ties its two action buttons to one path,
 * and a press works on that path until another report replaces it. Viewing passes the file to an
 * opener shared by the whole process; downloading first copies it to the place the user picked,
 * hides the bar and then opens the copy. A failed copy is reported in a dialog, a failed opening
 * only on standard output.
 */
#include "widgets/reports/ReportReadyBar.h"

#include "common/PrivateFiles.h"

#include "widgets/common/Styles.h"
#include "widgets/common/UserDialogs.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

#include <iostream>

namespace {

// The static lives inside the function, so it is built on first use and shared by every bar; the
// returned reference lets set_file_opener() replace it.
std::function<bool(const QString&)>& file_opener()
{
    static std::function<bool(const QString&)> opener = [](const QString& path) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };
    return opener;
}

// A copy with the source's time stamps; the target is replaced.
QString copy_keeping_times(const QString& from, const QString& to)
{
    if (QFileInfo::exists(to) && !QFile::remove(to))
        return QStringLiteral("cannot replace %1").arg(to);
    QFile source(from);
    if (!source.copy(to))
        return source.errorString();
    (void)PrivateFiles::make_private(to);
    // Setting the times needs an open file, and ReadWrite opens it without emptying it as
    // WriteOnly would. When it cannot be opened the copy still counts as done, with its own times.
    QFile target(to);
    if (target.open(QIODevice::ReadWrite)) {
        const QFileInfo info(from);
        target.setFileTime(info.lastModified(), QFileDevice::FileModificationTime);
        target.setFileTime(info.lastRead(), QFileDevice::FileAccessTime);
    }
    return QString();
}

QPushButton* ready_button(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setStyleSheet(Styles::report_ready_button());
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

ReportReadyBar::ReportReadyBar(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("reportReadyBar"));
    setStyleSheet(Styles::report_ready_bar());
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(10);
    auto* label = new QLabel(QStringLiteral("Report Ready!"), this);
    label->setStyleSheet(Styles::report_ready_label());
    layout->addWidget(label);
    layout->addStretch();
    m_view = ready_button(QStringLiteral("VIEW"), this);
    m_download = ready_button(QStringLiteral("Download"), this);
    m_close = new QPushButton(QStringLiteral("✕"), this);
    m_close->setStyleSheet(Styles::report_ready_close_button());
    layout->addWidget(m_view);
    layout->addWidget(m_download);
    layout->addWidget(m_close);
    connect(m_close, &QPushButton::clicked, this, &ReportReadyBar::_hide_report_ready_bar);
    hide();
}

void ReportReadyBar::set_file_opener(std::function<bool(const QString&)> opener)
{
    file_opener() = std::move(opener);
}

bool ReportReadyBar::open_file(const QString& path)
{
    return file_opener()(path);
}

void ReportReadyBar::_show_report_ready_bar(const QString& path)
{
    m_current_report_path = path;
    // The buttons' earlier lambdas hold the path of the report before; left connected, one press
    // of VIEW would open both reports. On the first call the bindings are empty and disconnecting
    // them does nothing.
    disconnect(m_view_binding);
    disconnect(m_download_binding);
    m_view_binding = connect(m_view, &QPushButton::clicked, this, [this, path] { _view_report(path); });
    m_download_binding = connect(m_download, &QPushButton::clicked, this, [this, path] { _download_report(path); });
    show();
}

void ReportReadyBar::_hide_report_ready_bar()
{
    hide();
    m_current_report_path.clear();
}

void ReportReadyBar::_view_report(const QString& path)
{
    if (!QFileInfo::exists(path))
        return;
    if (!open_file(path))
        std::cout << "Could not open " << path.toStdString() << std::endl;
}

void ReportReadyBar::_download_report(const QString& path)
{
    const QString proposed = QDir(QDir::homePath()).filePath(QFileInfo(path).fileName());
    const QString target = UserDialogs::instance().save_file_name(window(), QStringLiteral("Save Report"), proposed,
                                                                  QStringLiteral("PDF Files (*.pdf)"));
    // Without a target nothing is copied; the bar stays up, as it does after a failed copy, so
    // Download can be pressed again.
    if (target.isEmpty())
        return;
    const QString failure = copy_keeping_times(path, target);
    if (!failure.isEmpty()) {
        UserDialogs::warning(window(), QStringLiteral("Save Error"), QStringLiteral("Could not save report:\n") + failure);
        return;
    }
    _hide_report_ready_bar();
    if (!open_file(target))
        std::cout << "Could not open " << target.toStdString() << std::endl;
}
