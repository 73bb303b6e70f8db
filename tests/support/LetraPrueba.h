#pragma once
// The application's font at a height of the test's own while the object
// lives; the one before comes back when it goes, whatever the test did.
//   { LetraPrueba grande(30); frmP140 f; ... }
#include <QApplication>
#include <QFont>

class LetraPrueba {
public:
    explicit LetraPrueba(int pixeles) : antes_(QApplication::font()) {
        QFont f = antes_;
        f.setPixelSize(pixeles);
        QApplication::setFont(f);
    }
    ~LetraPrueba() { QApplication::setFont(antes_); }
    LetraPrueba(const LetraPrueba&) = delete;
    LetraPrueba& operator=(const LetraPrueba&) = delete;

private:
    QFont antes_;
};
