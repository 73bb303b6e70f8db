// The three file imports (the stamp agents', the agents' withholdings and
// perceptions, and the direct return's annexes) on the same faults of a file:
// bytes that are no text, a UTF-8 file, a file that changes while it is read.
// Each import runs as the program runs it, and each must store nothing.
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <chrono>
#include <thread>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <gtest/gtest.h>
#include <unistd.h>

#include "BasePrueba.h"
#include "CarpetaPrueba.h"
#include "LineasSellosPrueba.h"
#include "agents/ImportacionRetencionesPercepciones.h"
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

// Once the import has read the first piece of the file (the system shows the
// file's offset past 0 on one of the process's descriptors), the change is
// made to the file while the import goes on reading it.
class CambioDuranteLaLectura {
public:
    CambioDuranteLaLectura(const QString& ruta, std::function<void()> cambio)
        : hilo_([this, ruta = QFileInfo(ruta).canonicalFilePath(), cambio] {
              const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(20);
              while (std::chrono::steady_clock::now() < limite) {
                  for (const QFileInfo& fd : QDir("/proc/self/fd").entryInfoList(QDir::Files | QDir::System)) {
                      if (fd.symLinkTarget() != ruta) continue;
                      QFile info("/proc/self/fdinfo/" + fd.fileName());
                      if (!info.open(QIODevice::ReadOnly)) continue;
                      const QByteArray pos = info.readLine();
                      if (pos.startsWith("pos:") && pos.mid(4).trimmed().toLongLong() > 0) {
                          cambio();
                          hecho_ = true;
                          return;
                      }
                  }
                  std::this_thread::sleep_for(std::chrono::microseconds(100));
              }
          }) {}
    ~CambioDuranteLaLectura() { Esperar(); }
    bool Esperar() {
        if (hilo_.joinable()) hilo_.join();
        return hecho_;
    }

private:
    std::atomic<bool> hecho_{false};
    std::thread hilo_;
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
                 imp.Cierre();
                 if (imp.Errores() == 0) imp.Guardar();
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
            CambioDuranteLaLectura cambio(r, [&] { c.hacer(r); });
            const Corrida corrida = imp.correr(r);
            ASSERT_TRUE(cambio.Esperar());
            EXPECT_EQ(corrida.guardadas, 0);
            EXPECT_FALSE(corrida.informe.filter("El archivo " + r + " cambió mientras se leía").isEmpty())
                << corrida.informe.join('\n').toStdString();
        }
        EXPECT_EQ(imp.correr(Escribir(imp.archivo, contenido)).guardadas, kLineas);
    }
}
