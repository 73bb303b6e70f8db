/*
 * Stores and reads form 2263's data: the InicioActiv row, the taxpayer's taxes and partners, the
 * activities with the stamp kind, and the fixed lists copied into mirror tables. Every save runs
 * its statements inside one GrabarConReintento call, so a retry repeats the whole step from the
 * start. Reads and writes key the taxpayer by the CUIT converted to a number. Empty dates and
 * empty optional values are bound as SQL nulls.
 */
#include "registry/InicioActividades.h"

#include "platform/db/BaseDatos.h"
#include "platform/ui/CaracteresControl.h"

#include <algorithm>

namespace {

// A CUIT that is not a number binds as 0.
QVariant NumeroCuit(const QString& cuit) { return QVariant(cuit.toLongLong()); }

// An invalid date, which includes a null one, binds as NULL; a valid one binds as "yyyy-MM-dd"
// text.
QVariant FechaISO(const QDate& d) { return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant(); }

template <typename T>
QVariant Opcional(const std::optional<T>& v) {
    // nullopt binds as NULL.
    return v ? QVariant::fromValue(*v) : QVariant();
}

// A year in which every day and month exists.
constexpr int AnioBisiesto = 2000;

}  // namespace

// Each list is built once on first use and returned by reference.
const QList<QPair<int, QString>>& ListaTiposDocumento() {
    static const QList<QPair<int, QString>> l{{1, "1 - DNI"}, {2, "2 - LC"}, {3, "3 - LE"}, {4, "4 - Otros"}};
    return l;
}

// The item data starts at 0, while the stored value and the mirror table used by the print's join
// start at 1.
const QList<QPair<int, QString>>& ListaTiposIva() {
    static const QList<QPair<int, QString>> l{{0, "1 - Responsable Inscripto"},
                                              {1, "2 - Responsable No Inscripto"},
                                              {2, "3 - Exento"},
                                              {3, "4 - Monotributista"}};
    return l;
}

const QList<QPair<int, QString>>& ListaFormasJuridicas() {
    static const QList<QPair<int, QString>> l{
        {1, "1 - Unipersonal"}, {2, "2 - Sociedad de hecho"}, {3, "3 - Colectiva"}, {4, "4 - Comandita simple"},
        {5, "5 - Sociedad Anónima"}, {6, "6 - Capital e Industria"}, {7, "7 - Responsabilidad Limitada"},
        {8, "8 - Asociación"}, {9, "9 - Fundación"}, {10, "10 - Cooperativa"}, {11, "11 - Economía Mixta"},
        {12, "12 - En Formación"}, {13, "13 - Empresa del estado"}, {14, "14 - Organismo Público"},
        {15, "15 - UC/Participación Estatal Mayoritaria"}, {16, "16 - U.T.E."}, {17, "17 - Otros"}};
    return l;
}

// For example, 29 February gives 29 * 100 + 2 = 2902.
int CodigoCierre(const QDate& diaYMes) { return diaYMes.day() * 100 + diaYMes.month(); }

// FechaCierre(2902) is 29 February 2000, while 3102 is no date in any year and gives a null QDate.
QDate FechaCierre(int codigo) { return QDate(AnioBisiesto, codigo % 100, codigo / 100); }

// Code 8 is excluded in the query itself, so the form never shows that tax or rewrites it.
QList<QPair<int, QString>> LeerImpuestosFormulario(BaseDatos& bd) {
    const Registros r = bd.Consultar("SELECT nImpuesto, cDescImpu FROM Impuesto WHERE nImpuesto <> ? ORDER BY nImpuesto",
                                     {ImpuestoFueraDe2263});
    QList<QPair<int, QString>> lista;
    for (int i = 0; i < r.cantidad(); ++i)
        lista.append({r.valor(i, 0).toInt(), TextoDeValor(r.valor(i, 1))});
    return lista;
}

QList<int> LeerImpuestosContribuyente(BaseDatos& bd, const QString& cuit) {
    const Registros r =
        bd.Consultar("SELECT nImpuesto FROM ContribImpuesto WHERE nCuit = ? ORDER BY nImpuesto", {NumeroCuit(cuit)});
    QList<int> codigos;
    for (int i = 0; i < r.cantidad(); ++i)
        codigos << r.valor(i, 0).toInt();
    return codigos;
}

// Partners come back in nSocio order, packed with no gaps. A stored CUIT of NULL or 0 becomes an
// empty string, which matches GrabarContSocio storing an empty CUIT as 0.
QList<SocioInicio> LeerSocios(BaseDatos& bd, const QString& cuit) {
    const Registros r = bd.Consultar(
        "SELECT cAyNSoc, nCuitSoc, cFuncSoc, cDomiSoc FROM ContSocio WHERE nCuit = ? ORDER BY nSocio",
        {NumeroCuit(cuit)});
    QList<SocioInicio> socios;
    for (int i = 0; i < r.cantidad(); ++i) {
        SocioInicio s;
        s.nombre = TextoDeValor(r.valor(i, 0));
        const QVariant c = r.valor(i, 1);
        s.cuit = c.isNull() || c.toLongLong() == 0 ? QString() : TextoCuit(c);
        s.funcion = TextoDeValor(r.valor(i, 2));
        s.domicilio = TextoDeValor(r.valor(i, 3));
        socios << s;
    }
    return socios;
}

// Only the first agent row is read.
std::optional<int> LeerTipoSello(BaseDatos& bd, const QString& cuit) {
    const Registros r = bd.Consultar("SELECT nSellTipo FROM [0719ParAgen] WHERE nCuit = ?", {NumeroCuit(cuit)});
    if (r.vacio())
        return std::nullopt;
    return r.valor(0, 0).toInt();
}

Registros LeerFilaInicioActiv(BaseDatos& bd, const QString& cuit) {
    return bd.Consultar("SELECT * FROM InicioActiv WHERE nCuit = ?", {NumeroCuit(cuit)});
}

QString DescripcionTipoSello(int tipo) {
    switch (tipo) {
    case 1: return QStringLiteral("Escribano");
    case 2: return QStringLiteral("Registro Automotor");
    case 3: return QStringLiteral("Comercios Varios");
    case 4: return QStringLiteral("Escribano y Reg.Automotor");
    default: return {};
    }
}

// The column names and the values are two parallel lists of 26 entries each, in the same order, so
// adding a column means adding it to both at the same position. The UPDATE binds the values first
// and the CUIT last, while the INSERT binds the CUIT first; the placeholders follow that order.
bool GrabarInicioActiv(BaseDatos& bd, const RegistroInicioActiv& r, const AnteFalloBD& alFallar) {
    static const char* const columnas[] = {
        "fInicioAct", "nCodCalleR", "cNomCalleR", "cBarrioDomR", "nNroDomR", "cPisoDomR", "cDeptoDomR",
        "cEstPostalR", "cTelR", "nCodLocR", "nForJuridica", "nQLocales", "fContSocial", "nAnoDura",
        "cCierreEjer", "fInscRegCom", "cInscRegCom", "nLocaRegCom", "nQEmpl", "LContab", "cLugConta",
        "nTipoDocum", "nDocum", "nCtaCte", "nTipoIva", "nInscripcion"};
    // The post code is trimmed of surrounding blanks before it is stored, and LContab is stored as
    // 1 or 0.
    const QVariantList valores{FechaISO(r.inicioAct), r.real.codCalleR, r.real.nomCalleR, r.real.barrioR, r.real.nroDomR, r.real.pisoR,
                               r.real.deptoR, SinBlancosExtremos(r.real.estPostalR), r.real.telR, r.real.codLocR, r.forJuridica, r.qLocales,
                               FechaISO(r.contSocial), r.anoDura, Opcional(r.cierreEjer), FechaISO(r.fechaInscRegCom),
                               r.inscRegCom, r.locaRegCom, r.qEmpl, r.lContab ? 1 : 0, r.lugConta, r.tipoDocum,
                               Opcional(r.docum), Opcional(r.ctaCte), r.tipoIva, Opcional(r.inscripcion)};
    QStringList asignaciones, nombres, marcas;
    for (const char* c : columnas) {
        asignaciones << QString::fromLatin1(c) + QStringLiteral(" = ?");
        nombres << QString::fromLatin1(c);
        marcas << QStringLiteral("?");
    }
    return GrabarConReintento(
        bd,
        [&] {
            // An update keeps the columns other forms own (fCese of the cessation form).
            bd.Ejecutar("UPDATE InicioActiv SET " + asignaciones.join(", ") + " WHERE nCuit = ?",
                        QVariantList(valores) << NumeroCuit(r.cuit));
            // When no row was affected the taxpayer has no row yet, so the same values are
            // inserted with the CUIT in front.
            if (bd.RecordsAffected() == 0)
                bd.Ejecutar("INSERT INTO InicioActiv (nCuit, " + nombres.join(", ") + ") VALUES (?, " +
                                marcas.join(", ") + ")",
                            QVariantList{NumeroCuit(r.cuit)} << valores);
        },
        alFallar);
}

bool Grabar0719Det(BaseDatos& bd, const QString& cuit, const QList<ActividadContribuyente>& actividades,
                   std::optional<int> tipoSello, const AnteFalloBD& alFallar, const QList<qlonglong>& noMostradas) {
    return GrabarConReintento(
        bd,
        [&] {
            // Inside this unit the activities' own unit is a savepoint: a
            // failure reaches this unit, whose Retry runs both again.
            GrabarActividades(bd, cuit, actividades, {}, noMostradas);
            // There is no insert: without an agent row the stamp kind is not stored.
            if (tipoSello)
                bd.Ejecutar("UPDATE [0719ParAgen] SET nSellTipo = ? WHERE nCuit = ?", {*tipoSello, NumeroCuit(cuit)});
        },
        alFallar);
}

// Replaces all the taxpayer's partners. Rows with a blank name are skipped, but each kept row
// takes its screen position plus one as nSocio; for example, names in rows 0 and 2 store nSocio 1
// and 3.
bool GrabarContSocio(BaseDatos& bd, const QString& cuit, const QList<SocioInicio>& socios,
                     const AnteFalloBD& alFallar) {
    return GrabarConReintento(
        bd,
        [&] {
            // Deleting first means a partner removed on screen leaves no row behind.
            bd.Ejecutar("DELETE FROM ContSocio WHERE nCuit = ?", {NumeroCuit(cuit)});
            for (int i = 0; i < socios.size(); ++i) {
                const SocioInicio& s = socios.at(i);
                if (s.nombre.trimmed().isEmpty())
                    continue;
                bd.Ejecutar("INSERT INTO ContSocio (nCuit, nSocio, cAyNSoc, nCuitSoc, cFuncSoc, cDomiSoc) "
                            "VALUES (?, ?, ?, ?, ?, ?)",
                            {NumeroCuit(cuit), i + 1, s.nombre, s.cuit.toLongLong(), s.funcion, s.domicilio});
            }
        },
        alFallar);
}

// Only the codes the form offered are deleted, and then the marked ones are inserted, so codes
// outside `ofrecidos` stay exactly as stored.
bool GrabarContribImpuesto(BaseDatos& bd, const QString& cuit, const QList<int>& marcados,
                           const QList<int>& ofrecidos, const AnteFalloBD& alFallar) {
    return GrabarConReintento(
        bd,
        [&] {
            for (int codigo : ofrecidos)
                bd.Ejecutar("DELETE FROM ContribImpuesto WHERE nCuit = ? AND nImpuesto = ?",
                            {NumeroCuit(cuit), codigo});
            for (int codigo : marcados)
                bd.Ejecutar("INSERT INTO ContribImpuesto (nCuit, nImpuesto) VALUES (?, ?)", {NumeroCuit(cuit), codigo});
        },
        alFallar);
}

// Leaves the table alone when it already holds the list, so a load writes nothing. Otherwise it
// drops and recreates it, and inserts the rows in the list's order.
bool GrabarTablaEspejo(BaseDatos& bd, const QString& tabla, const QList<QPair<int, QString>>& items,
                       const AnteFalloBD& alFallar) {
    const QString t = CitarIdentificador(tabla);
    return GrabarConReintento(
        bd,
        [&] {
            if (bd.ExisteTabla(tabla)) {
                // The stored rows come back ordered by Code, so the list is sorted before the
                // row-by-row comparison, code first and then text.
                QList<QPair<int, QString>> porCodigo = items;
                std::sort(porCodigo.begin(), porCodigo.end());
                const Registros r = bd.Consultar("SELECT Code, \"Desc\" FROM " + t + " ORDER BY Code");
                // A different row count already counts as a difference, and the loop stops at the
                // first mismatch.
                bool iguales = r.cantidad() == porCodigo.size();
                for (int i = 0; iguales && i < porCodigo.size(); ++i)
                    iguales = r.valor(i, 0).toInt() == porCodigo.at(i).first &&
                              TextoDeValor(r.valor(i, 1)) == porCodigo.at(i).second;
                if (iguales)
                    return;
                bd.Ejecutar("DROP TABLE " + t);
            }
            bd.Ejecutar("CREATE TABLE " + t + " (Code SMALLINT, \"Desc\" TEXT, CONSTRAINT PrimaryKey PRIMARY KEY (Code))");
            for (const auto& [codigo, texto] : items)
                bd.Ejecutar("INSERT INTO " + t + " (Code, \"Desc\") VALUES (?, ?)", {codigo, texto});
        },
        alFallar);
}
