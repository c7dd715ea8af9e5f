// SPDX-License-Identifier: GPL-3.0-or-later
// A status bar that only a screen reader sees: each message appears in it as a new notice.
#pragma once

#include <QObject>
#include <QString>

class QWidget;

class AnnouncementBar : public QObject {
    Q_OBJECT

public:
    explicit AnnouncementBar(QWidget *window);

    // Shows `message` as the bar's notice, which a screen reader speaks as it appears.
    void show(const QString &message);

private:
    QObject *notice = nullptr;
};
