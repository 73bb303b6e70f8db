#pragma once
// Stored values as the registration payloads take them: a number column
// (null: none), a date column stored as "yyyy-mm-dd" (null or empty: none).
// A value that is neither is an error naming its column (ErrorCampoFijo).
#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

std::optional<qlonglong> NumeroPayload(const QVariant& v, const QString& campo);
QDate FechaPayload(const QVariant& v, const QString& campo);
