// SPDX-License-Identifier: MIT
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace desktop {

// An error that a message box showed.
struct ShownError {
  QDateTime time;
  QString title;
  QString text;
};

inline constexpr qsizetype kErrorsKept = 50;

// Keeps an error in memory until the program ends; the oldest one is dropped when there are too many. Called by
// ShowMessageBox for each critical box. User-interface thread only.
void NoteError(const QString& title, const QString& text);

// The last errors of this run, the oldest first.
const QList<ShownError>& RecentErrors();

// The text without passwords: those in server addresses ("postgresql://user:...@host") and after "password=".
QString WithoutPasswords(QString text);

}  // namespace desktop
