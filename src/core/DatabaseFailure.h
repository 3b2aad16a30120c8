#pragma once

#include <QString>
#include <exception>
#include <functional>

class QWidget;

// What the user is told of a failure: a Japanese sentence that names what
// failed and what to do. The engine's own words appear only where the
// program has no sentence of its own, and its error number never.
QString databaseFailureText(const std::exception &error);

// Shows a failure of a database or file operation as that sentence
// (exclamation icon).
void showDatabaseFailure(const std::exception &error, QWidget *parent = nullptr);

// Runs a window's action; a failure it throws becomes that message and the
// window stays as it is. Returns whether the action ran through.
bool runShowingFailure(QWidget *parent, const std::function<void()> &action);
