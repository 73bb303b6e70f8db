#pragma once
// Small input helpers of the registry windows: regional number text for rates
// and the numeric key filter of the rate boxes.
#include <QString>
#include <optional>

class QKeyEvent;
class QLineEdit;
class QWidget;

// "#,##0.00" with the regional decimal and thousands symbols.
QString FormatearNumeroRegional(double valor);
// A number typed in the regional format (thousands symbols ignored); nullopt when not a number.
std::optional<double> LeerNumeroRegional(const QString& texto);
// The number as plain text for editing: no thousands symbols, no trailing zeros.
QString NumeroPlano(double valor);
// Digits, one decimal symbol and control keys pass; anything else (a minus sign too) is refused.
bool TeclaNumericaAdmitida(QLineEdit* caja, QKeyEvent* tecla);
// Points the user at a field that failed a check and puts the focus there.
void SenalarControl(QWidget* control);
