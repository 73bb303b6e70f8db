#pragma once
// The program's application object, with the one safety net for an error no
// window caught: an exception that leaves an event handler is shown as
// "Error Nº: n" and its text (critical icon, the program's title), written to
// Qt's message log (the program keeps no log file of its own), and the event
// loop goes on. n is a database error's own number, 6 for a field too long for
// its fixed-width layout (ErrorCampoFijo), 51 for anything else. A transaction the
// handler had open was rolled back by its owner's guard while the exception
// left it, so nothing half done is kept.
//   Aplicacion app(argc, argv);   // in place of QApplication
//   return app.exec();
#include <QApplication>
#include <exception>

class Aplicacion : public QApplication {
public:
    Aplicacion(int& argc, char** argv);
    bool notify(QObject* receptor, QEvent* evento) override;
};

// The box's text for an exception that reached the net: a database error keeps
// its number; a value too long for its fixed field is the overflow (6); any
// other, the internal error (51).
QString TextoErrorNoAtendido(std::exception_ptr error);
