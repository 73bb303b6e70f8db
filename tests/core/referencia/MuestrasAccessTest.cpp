// The public Access test files (Access 97 to 2019) read through the program's
// reading process, compared table by table, row by row, with the rows another
// reader of the format (one that is not libmdb) read from them.
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include "core/referencia/ArchivoTransferencia.h"
#include "core/referencia/LectorJet.h"
#include "platform/db/ErroresBD.h"

namespace {

// What the other reader wrote for one table: its columns with their kinds and
// each row's values in its text form (expected/README.md in the folder).
struct TablaEsperada {
    QString nombre;
    QStringList columnas, tipos;
    QList<QStringList> filas;
};

QString Desescapar(const QString& s) {
    QString r;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] != u'\\' || i + 1 == s.size()) {
            r += s[i];
            continue;
        }
        const QChar c = s[++i];
        r += c == u't' ? QChar(u'\t') : c == u'n' ? QChar(u'\n') : c == u'r' ? QChar(u'\r') : c;
    }
    return r;
}

std::vector<TablaEsperada> LeerEsperado(const QString& ruta) {
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << ruta.toStdString();
    std::vector<TablaEsperada> r;
    static const QRegularExpression cabeza(QStringLiteral("^TABLE (.*) ROWS (\\d+) COLUMNS (.*)$"));
    for (const QByteArray& crudo : f.readAll().split('\n')) {
        if (crudo.isEmpty())
            continue;
        const QString linea = QString::fromUtf8(crudo);
        const QRegularExpressionMatch m = cabeza.match(linea);
        if (m.hasMatch()) {
            TablaEsperada t;
            t.nombre = Desescapar(m.captured(1));
            for (const QString& c : m.captured(3).split(u',')) {
                const qsizetype dos = c.lastIndexOf(u':');
                t.columnas << Desescapar(c.left(dos));
                t.tipos << c.mid(dos + 1);
            }
            r.push_back(t);
        } else if (!r.empty()) {
            r.back().filas << linea.split(u'\t');
        } else {
            ADD_FAILURE() << "línea fuera de una tabla: " << linea.toStdString();
        }
    }
    return r;
}

// The kinds the program reads into a reference table; the rest (OLE objects,
// attachments and multi-valued fields, the newer date kind, the kinds the other
// reader does not know) it passes over, and so must it a calculated column.
const QStringList kTiposLeidos{"TEXT", "MEMO",   "BYTE",   "INT",  "LONG",    "MONEY",
                               "NUMERIC", "FLOAT", "DOUBLE", "SHORT_DATE_TIME", "BOOLEAN", "GUID", "BINARY"};

// The other reader writes a calculated column's values `<skip>`, whatever its kind.
bool Calculada(const TablaEsperada& t, qsizetype columna) {
    for (const QStringList& f : t.filas)
        if (f.value(columna) == QLatin1String("<skip>") && t.tipos[columna] != QLatin1String("BINARY")
            && kTiposLeidos.contains(t.tipos[columna]))
            return true;
    return false;
}

QString Texto(const QVariant& v) {
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return v.toString();
}

// Text equal but where the other reader had no character for a byte (U+FFFD):
// that one may be any.
bool MismoTexto(const QString& leido, const QString& esperado) {
    if (leido.size() != esperado.size())
        return false;
    for (qsizetype i = 0; i < leido.size(); ++i)
        if (leido[i] != esperado[i] && esperado[i] != QChar(0xfffd))
            return false;
    return true;
}

// One value, in the way of its kind: numbers by value, single-precision ones
// as such, dates to the second, booleans as the yes/no the program keeps.
bool MismoValor(const QString& tipo, const QVariant& leido, const QString& esperado) {
    if (esperado == QLatin1String("\\N"))
        return leido.isNull();
    if (leido.isNull())
        return false;
    if (tipo == QLatin1String("TEXT") || tipo == QLatin1String("MEMO"))
        return leido.typeId() == QMetaType::QString && MismoTexto(leido.toString(), Desescapar(esperado));
    if (tipo == QLatin1String("BYTE") || tipo == QLatin1String("INT") || tipo == QLatin1String("LONG"))
        return leido.typeId() == QMetaType::LongLong && QString::number(leido.toLongLong()) == esperado;
    if (tipo == QLatin1String("BOOLEAN"))
        return leido.typeId() == QMetaType::Bool && leido.toBool() == (esperado == QLatin1String("1"));
    if (tipo == QLatin1String("MONEY") || tipo == QLatin1String("NUMERIC") || tipo == QLatin1String("DOUBLE"))
        return leido.typeId() == QMetaType::Double && leido.toDouble() == esperado.toDouble();
    if (tipo == QLatin1String("FLOAT"))
        return leido.typeId() == QMetaType::Double && float(leido.toDouble()) == esperado.toFloat();
    if (tipo == QLatin1String("SHORT_DATE_TIME"))
        return Texto(leido) == esperado;
    if (tipo == QLatin1String("GUID"))
        return leido.toString().compare(esperado, Qt::CaseInsensitive) == 0;
    ADD_FAILURE() << "tipo sin comparación: " << tipo.toStdString();
    return false;
}

void CompararTabla(ArchivoTransferencia& archivo, const TablaEsperada& e) {
    SCOPED_TRACE(e.nombre.toStdString());
    TablaTransferida t;
    try {
        t = archivo.Leer(e.nombre);
    } catch (const ExcepcionBD& x) {
        ADD_FAILURE() << x.descripcion().toStdString();
        return;
    }
    // A column of a kind it does not hold is passed over, its values Null,
    // and refused, named, only where it is read.
    ASSERT_EQ(t.tipos.size(), e.columnas.size());
    for (qsizetype c = 0; c < e.columnas.size(); ++c) {
        const bool leida = kTiposLeidos.contains(e.tipos[c]) && !Calculada(e, c);
        EXPECT_EQ(!t.tipos[c].isEmpty(), leida) << e.columnas[c].toStdString() << " (" << e.tipos[c].toStdString() << ")";
        if (leida)
            continue;
        for (const QVariantList& f : t.filas)
            EXPECT_TRUE(f.value(c).isNull()) << e.columnas[c].toStdString();
        try {
            t.Columna(e.columnas[c]);
            ADD_FAILURE() << "se leyó la columna " << e.columnas[c].toStdString();
        } catch (const ExcepcionBD& x) {
            EXPECT_EQ(x.numero(), ErrBD::TipoNoValido);
            EXPECT_TRUE(x.descripcion().startsWith(QStringLiteral("El campo %1 de la tabla %2 ").arg(e.columnas[c], e.nombre)))
                << x.descripcion().toStdString();
        }
    }
    ASSERT_EQ(t.campos, e.columnas);
    ASSERT_EQ(t.filas.size(), e.filas.size());
    int diferencias = 0;
    for (qsizetype f = 0; f < e.filas.size() && diferencias < 3; ++f) {
        ASSERT_EQ(e.filas[f].size(), e.columnas.size()) << "fila " << f << " del esperado";
        ASSERT_EQ(t.filas[f].size(), e.columnas.size()) << "fila " << f;
        for (qsizetype c = 0; c < e.columnas.size(); ++c) {
            const QString& esperado = e.filas[f][c];
            if (esperado == QLatin1String("<skip>") || t.tipos[c].isEmpty())
                continue;
            if (!MismoValor(e.tipos[c], t.filas[f][c], esperado)) {
                ++diferencias;
                ADD_FAILURE() << "fila " << f << ", " << e.columnas[c].toStdString() << " (" << e.tipos[c].toStdString()
                              << "): se leyó «" << Texto(t.filas[f][c]).toStdString() << "», se esperaba «"
                              << esperado.toStdString() << "»";
            }
        }
    }
}

TEST(MuestrasAccess, CadaArchivoSeLeeComoLoLeyoOtroLector) {
    const QDir carpeta(QStringLiteral(ZRT_MUESTRAS_ACCESS));
    ASSERT_TRUE(carpeta.exists(QStringLiteral("expected")))
        << "no está la carpeta de los archivos Access de prueba: " << carpeta.path().toStdString()
        << " (tests/core/referencia/datos/access del proyecto, o ZRT_MUESTRAS_ACCESS al configurar)";
    const QStringList archivos = carpeta.entryList({QStringLiteral("*.mdb"), QStringLiteral("*.accdb")}, QDir::Files, QDir::Name);
    ASSERT_EQ(archivos.size(), 79);
    for (const QString& nombre : archivos) {
        SCOPED_TRACE(nombre.toStdString());
        const QString archivo = carpeta.filePath(nombre);
        const std::vector<TablaEsperada> esperadas = LeerEsperado(carpeta.filePath(QStringLiteral("expected/%1.tsv").arg(nombre)));
        QStringList nombres;
        for (const TablaEsperada& e : esperadas) nombres << e.nombre;
        std::unique_ptr<ArchivoTransferencia> a;
        try {
            QStringList tablas = TablasJet(archivo);
            tablas.sort(Qt::CaseInsensitive);
            EXPECT_EQ(tablas, nombres);
            a = ArchivoTransferencia::Abrir(archivo);
        } catch (const ExcepcionBD& x) {
            ADD_FAILURE() << x.descripcion().toStdString();
            continue;
        }
        for (const TablaEsperada& e : esperadas) CompararTabla(*a, e);
    }
}

// A moved row whose pointer cannot be followed (round in a loop, out of the
// file, to a row its page does not hold) refuses the file naming the table:
// the row is never silently dropped. Table1 of this file has a row moved from
// page 27 (its pointer at byte 114589) to row 0 of page 28.
TEST(MuestrasAccess, UnaFilaMovidaQueNoSePuedeSeguirRechazaElArchivo) {
    QTemporaryDir carpeta;
    const QString origen = QStringLiteral(ZRT_MUESTRAS_ACCESS "/V2000_overflowTestV2000.mdb");
    struct Caso {
        const char* nombre;
        quint32 destino;   // row byte, then three of page
    };
    const Caso casos[] = {
        {"a_si_misma", (27u << 8) | 2u},
        {"fuera_del_archivo", 0xffffff00u},
        {"a_una_fila_que_no_hay", (28u << 8) | 200u},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString r = carpeta.filePath(QString::fromLatin1(c.nombre) + QStringLiteral(".mdb"));
        ASSERT_TRUE(QFile::copy(origen, r));
        QFile f(r);
        ASSERT_TRUE(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(114589);
        char puntero[4];
        ASSERT_EQ(f.read(puntero, 4), 4);
        ASSERT_EQ(qFromLittleEndian<quint32>(puntero), (28u << 8) | 0u) << "la muestra cambió";
        qToLittleEndian(c.destino, puntero);
        f.seek(114589);
        f.write(puntero, 4);
        f.close();
        try {
            const TablaTransferida t = ArchivoTransferencia::Abrir(r)->Leer(QStringLiteral("Table1"));
            ADD_FAILURE() << "se leyeron " << t.filas.size() << " filas";
        } catch (const ExcepcionBD& e) {
            EXPECT_EQ(e.numero(), ErrBD::ArchivoDaniado);
            EXPECT_TRUE(e.descripcion().endsWith(QStringLiteral("\rFila ilegible en la tabla Table1."))) << e.descripcion().toStdString();
        }
    }
}

}  // namespace
