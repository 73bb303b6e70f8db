#pragma once
// A save proves its prints: the symbol step every form print runs (its
// payload built on the rows as stored, then encoded), run by a save on the
// values it is about to store, inside the save's own transaction, so that a
// value no form can carry is refused when it is typed, never found at the
// print of a row already kept. The print (ImprimirFormulario) runs the same
// step, so what the save proved is what the print does.
//
//   std::optional<FalloPreparacion> fallo;
//   GrabarSiImprime(bd, [&] { EscribirFila(bd, fila); },
//                   [&](BaseDatos& b) { return QList<FormularioImpreso>{DescripcionDelMes(b, fila)}; },
//                   alFallar, fallo);
//   if (fallo) ...   // nothing was stored: name the box of fallo->campo
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "core/ayudantes/AyudantesBD.h"
#include "core/impresion/ImpresionFormulario.h"
#include "platform/db/ErroresBD.h"

class BaseDatos;

// What a print would refuse before it draws anything.
struct FalloPreparacion {
    QString campo;   // the payload field that does not fit (may be empty: a row that is missing)
    QString texto;   // the refusal as the print words it (the field, or the symbol's capacity)
    // A text refused for a character it holds (one Windows-1252 lacks, a
    // control character: ErrorCampoFijo::Caracter), not for its length.
    bool caracter = false;
    bool simbolo = false;   // the encoder refused the payload (texto: its capacity, or empty)
    // With simbolo: the payload's length and how many of its first characters
    // one symbol holds (-1: unknown, the refusal was not the length).
    int largo = 0, capacidad = -1;
    // The print refused, as a commit's proof names it ("la declaración jurada de
    // percepciones de 03/2024"); empty for a form the save listed itself.
    QString impresion;
    QString cuit, periodo;   // with `impresion`: the noted taxpayer and period
};

// How a window words such a refusal of one box's value (QueNoVaEnElFormulario
// of core/ayudantes/CamposFijos.h): a text refused for a character "no puede ir
// tal como está en" `formulario`, any other value "no cabe en" it.
//   QueNoVaEnElFormulario(fallo, "Calle", "el formulario") + "; no se grabó.\r" + fallo.texto
QString QueNoVaEnElFormulario(const FalloPreparacion& fallo, const QString& rotulo, const QString& formulario,
                              const QString& de = {});

// A unit refused at its commit because a print its writes reach would refuse
// them (see VigilarImpresiones): the transaction is rolled back. An ExcepcionBD
// (3317, the refused value's rule), so a road with no answer of its own still
// says why through its database-failure box and stores nothing.
class RechazoImpresion : public ExcepcionBD {
public:
    explicit RechazoImpresion(FalloPreparacion fallo);
    const FalloPreparacion& Fallo() const { return fallo_; }
    // "No se podría imprimir <impresion>.\r<texto>"
    static QString Texto(const FalloPreparacion& fallo);

private:
    FalloPreparacion fallo_;
};

// Every print a watched table's rows reach is proved at the commit of any unit
// that writes them, whatever road wrote them (a save, a delete, an import, a
// closing, one written later): the database itself notes which (taxpayer,
// period) each written row counts in (an inserted or updated row by the rowid
// the layer kept of the unit, BaseDatos::FilasInsertadas and
// FilasActualizadas, read at the commit; the old row of a delete, and of an
// update that sets a column of the row's taxpayer or period, by temporary
// triggers of every connection), and the commit runs PrepararSimbolo of each
// noted period's prints on the rows as the unit leaves them; the first that
// would fail refuses the whole unit with RechazoImpresion. A period left with
// no rows has nothing to print. A note costs about as much as a look-up in
// memory, however many rows and periods the unit writes.
//
// Rows an older version stored may already be past a print (an annex of more
// agents than its symbol holds, a month whose sums pass their fields): a print
// that fails after the unit is measured as the last commit left it (every
// field past its width, not only the first: DesbordesCampos; read on
// BaseDatos::ComoEstaba), and one that already failed then does not refuse a
// unit that leaves it no worse: each field past its width was past it before
// with a value no smaller, the symbol has no more characters past what one
// symbol holds, any other refusal is the same. So the user can shrink such a
// period, write by write, until it prints; a unit that makes it worse, or
// makes a printable one fail, is refused. A period the unit wrote first after
// inserting a row into the table is held to its forms as the unit leaves it
// (the rows inserted may be its own).
//   VigilarImpresiones({"221", "0719Percep", "%1.nCuit", "substr(%1.FecPer, 1, 7)",
//                       [](BaseDatos& bd, const QString& cuit, const QString& mes) { return ...; },
//                       [](const QString& mes) { return "la declaración jurada de percepciones de " + ...; }});
struct ImpresionVigilada {
    QString clase;     // names the table's notes: letters and digits
    QString tabla;     // the file's table
    QString cuit;      // the row's taxpayer, an expression over %1 (NEW, OLD or the table)
    QString periodo;   // what the row counts in, an expression over %1
    // The prints of one noted taxpayer and period, read on the rows as they
    // stand, always in the same order. Run at the commit and, for a period whose
    // print then fails, on a connection that reads the file as the last commit
    // left it (BaseDatos::ComoEstaba): they and their payloads only read, and
    // only on the connection they are given.
    std::function<QList<FormularioImpreso>(BaseDatos&, const QString& cuit, const QString& periodo)> impresiones;
    // How a refusal names them.
    std::function<QString(const QString& periodo)> nombre;
};
// For every connection, open or opened later; a table the file lacks is passed over.
// Watching a class again replaces it.
void VigilarImpresiones(ImpresionVigilada vigilada);

// The print's symbol step for `f` (nothing when it has no symbol): the
// payload built (armarPayload on the rows as the open transaction sees them,
// or the text) and handed to the encoder, whose symbol then waits for the
// image step. nullopt when both went through. Throws ExcepcionBD.
std::optional<FalloPreparacion> PrepararSimbolo(BaseDatos& bd, const FormularioImpreso& f);

// The save's unit, then, in the same transaction and on the rows it has just
// written, PrepararSimbolo of every form `impresiones` describes; the first
// that would fail rolls the whole unit back (nothing stored) and is returned
// in `fallo`, as is a refusal of the commit's own proof (RechazoImpresion).
// A form that is a watched period's print, failing as it already failed before
// the unit and no worse, does not refuse it (see VigilarImpresiones). True
// only when the unit was committed; database failures are answered by
// `alFallar` as GrabarConReintento does.
bool GrabarSiImprime(BaseDatos& bd, const std::function<void()>& unidad,
                     const std::function<QList<FormularioImpreso>(BaseDatos&)>& impresiones, const AnteFalloBD& alFallar,
                     std::optional<FalloPreparacion>& fallo);
