// The three file imports (the stamp agents', the agents' withholdings and
// perceptions, and the direct return's annexes) on the same faults of a file:
// bytes that are no text, a UTF-8 file, a file that changes while it is read.
// Each import runs as the program runs it, and each must store nothing.
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "BasePrueba.h"
#include "CarpetaPrueba.h"
#include "LineasSellosPrueba.h"
#include "agents/ImportacionRetencionesPercepciones.h"
#include "core/ayudantes/LectorLineas.h"
#include "direct_return/ImportacionAnexos.h"
#include "platform/db/BaseDatos.h"
#include "stamps/ImportacionSellos.h"

namespace {

const QDate kHoy(2024, 5, 20);
constexpr const char* kUtf8 = "El archivo está en UTF-8: guárdelo como texto ANSI (Windows-1252).";

// A perception line (109 characters): voucher n, the client's name at 45-74.
QByteArray LineaPercepcion(int n) {
    return "20123456786" "1" + ("0001" + QByteArray::number(n).rightJustified(8, '0')) + "30712345671" "1" "12345678" +
           QByteArray("PEREZ JUAN").leftJustified(30, ' ') + "10022004" "00000003850" "1" "00000100000" "0385";
}

// An annex line (33 characters): taxpayer, agent, cents.
QByteArray LineaAnexo(int) { return "20123456786" "30712345671" "00000015025"; }

// The change a test makes to a file once the import reading it has read its
// first piece (the reader's seam), while the import goes on reading it.
class CambioDuranteLaLectura {
public:
    CambioDuranteLaLectura(const QString& ruta, std::function<void()> cambio) {
        LectorLineas::FijarTrasPrimeraPieza([this, ruta, cambio](const QString& leida) {
            if (hecho_ || leida != ruta) return;
            hecho_ = true;
            cambio();
        });
    }
    ~CambioDuranteLaLectura() { LectorLineas::FijarTrasPrimeraPieza({}); }
    bool Hecho() const { return hecho_; }

private:
    bool hecho_ = false;
};

struct Corrida {
    qint64 guardadas = 0;
    QStringList informe;   // the report's lines and the boxes shown
};

class ArchivosDeImportacion : public CarpetaPrueba {
protected:
    void SetUp() override {
        CarpetaPrueba::SetUp();
        bd_.Abrir(CrearBasePrueba(ruta("ZRT-VELTA.mdb")), ClaveBDPrueba(), ModoApertura::Exclusivo);
        bd_.EjecutarLote(
            "INSERT INTO \"0719Con\" (nCuit, cRazSoc, cTipoCont) VALUES (20123456727, 'SELLOS', 'D');"
            "INSERT INTO \"0719ParAgen\" (nCuit, nSellTipo) VALUES (20123456727, 3);"
            "INSERT INTO SellNat (cCodNat, nTipoOper) VALUES ('V1', 4);"
            "INSERT INTO [0719Conceptos] VALUES ('P', 1, 'VENTAS', 3.85);"
            "INSERT INTO [0719Con] (nCuit, cRazSoc, cTipoCont) VALUES (20123456786, 'AGENTE SA', 'D');"
            "INSERT INTO [0719Con] (nCuit, cRazSoc, cTipoCont) VALUES (30712345671, 'CLIENTE SRL', 'I');");
    }
    void TearDown() override {
        bd_.Cerrar();
        CarpetaPrueba::TearDown();
    }
    qint64 Contar(const char* tabla) {
        return bd_.ConsultarValor(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(QLatin1String(tabla))).toLongLong();
    }

    struct Importacion {
        const char* nombre;
        QString archivo;                        // its file's name
        std::function<QByteArray(int)> linea;   // line n of a good file
        int posicionTexto;                      // from 0: a byte there is read by the line's checks
        std::function<Corrida(const QString&)> correr;
    };
    std::vector<Importacion> Importaciones() {
        return {
            {"sellos", "RETAV.TXT", LineaRetav, 112,
             [this](const QString& r) {
                 Corrida c;
                 QFile f(r);
                 EXPECT_TRUE(f.open(QIODevice::ReadOnly));
                 EventosImportacion ev;
                 ev.mostrarError = [&](const QString& t, const QString& x) { c.informe << t + " | " + x; };
                 c.informe << ImportarArchivo(bd_, LayoutImportacion::Varios, f, kHoy, ev).log;
                 c.guardadas = Contar("SellVros");
                 return c;
             }},
            {"percepciones", "Per0224.txt", LineaPercepcion, 45,
             [this](const QString& r) {
                 const ResultadoImportacionAgente res = ImportarArchivo(bd_, r, TipoArchivo(r), kHoy);
                 Corrida c{Contar("0719Percep"), res.lineasLog};
                 if (!res.error.isEmpty()) c.informe << res.error;
                 return c;
             }},
            {"anexos", "RetANEXO20-12345678-6032024.txt", LineaAnexo, 26,
             [this](const QString& r) {
                 ImportacionAnexos imp(bd_, "20123456786", "3", "2024");
                 const std::optional<FalloArchivoAnexo> fallo = imp.ImportarArchivo(r);
                 if (imp.Errores() == 0) imp.Guardar();
                 imp.Cierre();
                 Corrida c{Contar("0719ReP"), imp.TomarLineas()};
                 if (fallo) c.informe << fallo->Texto();
                 return c;
             }},
        };
    }
    QString Escribir(const QString& nombre, const QByteArray& contenido) {
        QFile f(ruta(nombre));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(contenido);
        return ruta(nombre);
    }
    BaseDatos bd_;
};

}  // namespace

// The five bytes Windows-1252 has no character for, in a field a line's
// checks read, refuse that line with its own error, and nothing of the file
// is stored; a whole file in UTF-8 (without its mark) gets a line of its own.
// The same files without the fault are stored whole.
TEST_F(ArchivosDeImportacion, BytesSinCaracterYArchivoUtf8NoSeGuardan) {
    const char bytes[] = {'\x81', '\x8D', '\x8F', '\x90', '\x9D'};
    for (const Importacion& imp : Importaciones()) {
        SCOPED_TRACE(imp.nombre);
        const QByteArray buena = imp.linea(1) + "\r\n";
        struct Caso {
            std::string nombre;
            QByteArray contenido;
            QString esperada;   // a line the report must hold
        };
        std::vector<Caso> casos;
        for (const char b : bytes) {
            QByteArray mala = imp.linea(2);
            mala[imp.posicionTexto] = b;
            const QString hex = QStringLiteral("0x%1").arg(QString::number(uchar(b), 16).toUpper());
            const QString esperada =
                QString(imp.nombre) == "sellos"         ? QStringLiteral("0002 Campo (Ref.H) con un byte sin carácter en Windows-1252")
                : QString(imp.nombre) == "percepciones" ? QStringLiteral("[00002][20123456786]: Desconocido.")
                                                        : QStringLiteral("Línea [0002] Error(9). Carácter de control en la línea.");
            casos.push_back({"byte " + hex.toStdString(), buena + mala + "\r\n", esperada});
        }
        // "PEÑA" in UTF-8 where the line has "PERE": the same number of bytes.
        QByteArray utf8 = imp.linea(2);
        utf8.replace(imp.posicionTexto - 1, 4, "PE\xC3\x91");
        casos.push_back({"UTF-8 sin marca", buena + utf8 + "\r\n",
                         QString(imp.nombre) == "percepciones" ? QStringLiteral("[ERROR] ") + kUtf8 : QString(kUtf8)});
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nombre);
            const Corrida r = imp.correr(Escribir(imp.archivo, c.contenido));
            EXPECT_EQ(r.guardadas, 0) << r.informe.join('\n').toStdString();
            EXPECT_TRUE(r.informe.contains(c.esperada)) << r.informe.join('\n').toStdString();
        }
        const Corrida bien = imp.correr(Escribir(imp.archivo, buena + imp.linea(2) + "\r\n"));
        EXPECT_EQ(bien.guardadas, 2) << bien.informe.join('\n').toStdString();
    }
}

// A file cut, grown, rewritten in place or replaced by another while an
// import reads it (an exporter still writing it, a copy over it) is not the
// file: its name, size, time and length are noted when it is opened and
// found the same when it has been read, or the import stores nothing and
// says so, naming the file. The same file left alone is stored whole.
TEST_F(ArchivosDeImportacion, UnArchivoQueCambiaMientrasSeLeeNoSeGuarda) {
    constexpr int kLineas = 20000;
    for (const Importacion& imp : Importaciones()) {
        SCOPED_TRACE(imp.nombre);
        QByteArray contenido;
        for (int i = 1; i <= kLineas; ++i) contenido += imp.linea(i) + "\r\n";
        // The last line with one character of another version, still a good line.
        QByteArray otra = contenido;
        const qsizetype ultima = otra.size() - (imp.linea(kLineas).size() + 2);
        otra[ultima + imp.posicionTexto] = QString(imp.nombre) == "anexos" ? '1' : 'A';
        struct Cambio {
            const char* nombre;
            std::function<void(const QString&)> hacer;
        };
        const Cambio cambios[] = {
            {"crece", [&](const QString& r) {
                 QFile f(r);
                 ASSERT_TRUE(f.open(QIODevice::Append));
                 f.write(imp.linea(kLineas + 1) + "\r\n");
             }},
            {"se corta", [&](const QString& r) { ASSERT_EQ(::truncate(QFile::encodeName(r).constData(), contenido.size() / 2), 0); }},
            {"se reescribe en su lugar", [&](const QString& r) {
                 const int fd = ::open(QFile::encodeName(r).constData(), O_WRONLY);
                 ASSERT_GE(fd, 0);
                 ASSERT_EQ(::pwrite(fd, otra.constData() + ultima, otra.size() - ultima, ultima), otra.size() - ultima);
                 ::close(fd);
             }},
            {"otro archivo en su lugar", [&](const QString& r) {
                 QFile f(r + ".nuevo");
                 ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                 f.write(otra);
                 f.close();
                 ASSERT_EQ(::rename(QFile::encodeName(r + ".nuevo").constData(), QFile::encodeName(r).constData()), 0);
             }},
        };
        for (const Cambio& c : cambios) {
            SCOPED_TRACE(c.nombre);
            const QString r = Escribir(imp.archivo, contenido);
            // Written an hour ago: a change made now has another time, whatever the clock's grain.
            const timespec antes[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(r).constData(), antes, 0), 0);
            const Corrida corrida = [&] {
                CambioDuranteLaLectura cambio(r, [&] { c.hacer(r); });
                const Corrida hecha = imp.correr(r);
                EXPECT_TRUE(cambio.Hecho());
                return hecha;
            }();
            EXPECT_EQ(corrida.guardadas, 0);
            EXPECT_FALSE(corrida.informe.filter("El archivo " + r + " cambió mientras se leía").isEmpty())
                << corrida.informe.join('\n').toStdString();
        }
        EXPECT_EQ(imp.correr(Escribir(imp.archivo, contenido)).guardadas, kLineas);
    }
}

// A line is what an editor shows as one, whatever the other lines end with:
// each import stores every line of a file of any line ends, or reports a
// line by its own number and error; no file is refused for its mix of line
// ends, and a success means every line was read. A bare CR inside a field
// ends its line there: the two pieces are lines, each refused by the
// import's own checks, on line 1 as on line 3.
TEST_F(ArchivosDeImportacion, CadaLineaQueMuestraUnEditorSeGuardaOSeInforma) {
    constexpr int kLineas = 4;
    for (const Importacion& imp : Importaciones()) {
        SCOPED_TRACE(imp.nombre);
        const auto archivo = [&](const std::vector<const char*>& fines) {
            QByteArray c;
            for (int i = 1; i <= kLineas; ++i) c += imp.linea(i) + fines[size_t(i - 1)];
            return c;
        };
        const auto conCr = [&](int linea) {
            QByteArray c;
            for (int i = 1; i <= kLineas; ++i) {
                QByteArray l = imp.linea(i);
                if (i == linea) l[imp.posicionTexto] = '\r';
                c += l + "\r\n";
            }
            return c;
        };
        struct Caso {
            const char* nombre;
            QByteArray contenido;
            QList<int> rechazadas;   // the lines the report names; none: every line stored
        } casos[] = {
            {"CR LF", archivo({"\r\n", "\r\n", "\r\n", "\r\n"}), {}},
            {"LF", archivo({"\n", "\n", "\n", "\n"}), {}},
            {"CR", archivo({"\r", "\r", "\r", "\r"}), {}},
            {"CR CR LF", archivo({"\r\r\n", "\r\r\n", "\r\r\n", "\r\r\n"}), {}},
            {"CR CR LF en la primera línea", archivo({"\r\r\n", "\r\n", "\r\n", "\r\n"}), {}},
            {"CR LF con líneas de CR en medio y al final", archivo({"\r\n", "\r", "\r\n", "\r"}), {}},
            {"CR final", archivo({"\r\n", "\r\n", "\r\n", "\r"}), {}},
            {"sin fin de línea al final", archivo({"\r\n", "\r\n", "\r\n", ""}), {}},
            {"CR dentro de un campo de la línea 1", conCr(1), {1, 2}},
            {"CR dentro de un campo de la línea 3", conCr(3), {3, 4}},
        };
        const QString nombre(imp.nombre);
        // The numbers of the lines a report names, in its order.
        static const QRegularExpression numerada(QStringLiteral("^(?:(\\d{4}) |\\[(\\d{5})\\]|Línea \\[(\\d{4})\\])"));
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nombre);
            bd_.EjecutarLote("DELETE FROM SellVros; DELETE FROM [0719Percep]; DELETE FROM [0719ReP];");
            const QString r = Escribir(imp.archivo, c.contenido);
            const Corrida corrida = imp.correr(r);
            const std::string informe = corrida.informe.join('\n').toStdString();
            QList<int> nombradas;
            for (const QString& l : corrida.informe) {
                const QRegularExpressionMatch m = numerada.match(l);
                // The stamp import's counts ("0004 registros agregados") are no line of the file.
                if (!m.hasMatch() || l.endsWith(QLatin1String("agregados")) || l.endsWith(QLatin1String("actualizados"))) continue;
                for (int g = 1; g <= 3; ++g)
                    if (m.hasCaptured(g)) nombradas << m.captured(g).toInt();
            }
            EXPECT_EQ(nombradas, c.rechazadas) << informe;
            EXPECT_TRUE(corrida.informe.filter("CR solo").isEmpty()) << informe;
            if (c.rechazadas.isEmpty()) {
                EXPECT_EQ(corrida.guardadas, kLineas) << informe;
                const QString exito = nombre == "sellos"         ? QStringLiteral("Importación terminada correctamente")
                                      : nombre == "percepciones" ? QStringLiteral("(%1) Percepciones importadas desde '%2'.").arg(kLineas).arg(r)
                                                                 : QStringLiteral("%1 Registros importados.").arg(kLineas);
                EXPECT_TRUE(corrida.informe.contains(exito)) << informe;
            } else {
                EXPECT_EQ(corrida.guardadas, 0) << informe;
            }
        }
    }
}

// A Windows-1252 file whose bytes beyond ASCII happen to be valid UTF-8 of a
// character the code page lacks ("JOSÉ" and a no-break space, C9 A0: U+0260)
// is read as the Windows-1252 it is, never sent to be saved as ANSI again.
TEST_F(ArchivosDeImportacion, UnArchivoAnsiNoSeTomaPorUtf8) {
    for (const Importacion& imp : Importaciones()) {
        SCOPED_TRACE(imp.nombre);
        QByteArray contenido;
        for (int i = 1; i <= 2; ++i) {
            QByteArray l = imp.linea(i);
            l.replace(imp.posicionTexto, 2, "\xC9\xA0");
            contenido += l + "\r\n";
        }
        const Corrida r = imp.correr(Escribir(imp.archivo, contenido));
        const std::string informe = r.informe.join('\n').toStdString();
        EXPECT_TRUE(r.informe.filter("UTF-8").isEmpty()) << informe;
        // The annex lines hold no text: there the bytes are an amount that is no number.
        if (QString(imp.nombre) == "anexos")
            EXPECT_TRUE(r.informe.contains(QStringLiteral("Error(8) Monto inválido."))) << informe;
        else
            EXPECT_EQ(r.guardadas, 2) << informe;
    }
}
