// The program's help window over the help files the build ships: each section
// opens with its anchor at the top of the view, back and forward go between
// the sections asked for, and one window serves every request, also while a
// modal window is in front.
#include "platform/ui/Ayuda.h"
#include "platform/ui/Shell.h"
#include "platform/ui/VentanaAyuda.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QWindow>
#include <optional>
#include <gtest/gtest.h>

namespace {

QString Programa(const QString& archivo) {
    return qEnvironmentVariable("ZRT_CARPETA_BUILD") + QStringLiteral("/programa/") + archivo;
}

// The sections of a shipped help file: the anchors its HTML names.
QStringList Secciones(const QString& html) {
    QFile f(html);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList s;
    const QRegularExpression id(QStringLiteral(R"re(id="(\d+)")re"));
    for (auto m = id.globalMatch(QString::fromUtf8(f.readAll())); m.hasNext();)
        s << m.next().captured(1);
    return s;
}

// The top of the anchor's line in the view, in pixels (0: the view's top
// line); none when the document shown has no such anchor.
std::optional<int> AlturaDelAncla(QTextBrowser* b, const QString& ancla) {
    for (QTextBlock bl = b->document()->begin(); bl.isValid(); bl = bl.next())
        for (auto it = bl.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().anchorNames().contains(ancla)) {
                QTextCursor c(b->document());
                c.setPosition(it.fragment().position());
                return b->cursorRect(c).top();
            }
    return std::nullopt;
}

class VentanaAyudaPrueba : public ::testing::Test {
protected:
    void SetUp() override {
        instalarAyuda(nullptr);
        shell_ = &ShellPrueba::instalar();
    }
    void TearDown() override {
        VentanaAyuda::Cerrar();
        instalarShell(nullptr);
    }
    // Asks the program's help for the section and returns the window it shows.
    static VentanaAyuda* Abrir(const char* archivoAyuda, int contexto) {
        ayuda().Abrir(Programa(QString::fromLatin1(archivoAyuda)), contexto);
        QApplication::processEvents();
        return VentanaAyuda::Abierta();
    }
    // The section is shown: its file, its anchor in the document, the anchor's
    // line at the top of the view.
    static void EnSeccion(VentanaAyuda* v, const char* archivoHtml, int contexto) {
        ASSERT_NE(v, nullptr);
        EXPECT_TRUE(v->isVisible());
        EXPECT_EQ(v->Direccion().fileName().toStdString(), archivoHtml);
        EXPECT_EQ(v->Direccion().fragment().toStdString(), std::to_string(contexto));
        const std::optional<int> alto = AlturaDelAncla(v->Navegador(), QString::number(contexto));
        ASSERT_TRUE(alto.has_value()) << "sin ancla " << contexto;
        EXPECT_EQ(*alto, 0) << "la sección no es la primera línea visible";
    }
    ShellPrueba* shell_ = nullptr;
};

// Every section of every shipped help file, each asked for in turn in the one
// window, opens at its anchor; the last ones of a file too.
TEST_F(VentanaAyudaPrueba, CadaSeccionSeAbreEnSuAncla) {
    struct Archivo {
        const char* ayuda;
        const char* html;
    };
    int vistas = 0;
    for (const Archivo& a : {Archivo{"ZRT-ZEROZE.hlp", "ZRT-ZEROZE.html"}, Archivo{"zrt-velta.hlp", "zrt-velta.html"},
                             Archivo{"zrt-sellos.hlp", "zrt-sellos.html"}}) {
        const QStringList secciones = Secciones(Programa(QString::fromLatin1(a.html)));
        EXPECT_FALSE(secciones.isEmpty()) << a.html;
        for (const QString& s : secciones) {
            SCOPED_TRACE(QStringLiteral("%1 #%2").arg(QString::fromLatin1(a.html), s).toStdString());
            EnSeccion(Abrir(a.ayuda, s.toInt()), a.html, s.toInt());
            ++vistas;
        }
    }
    EXPECT_GE(vistas, 45);
    EXPECT_TRUE(shell_->direcciones.isEmpty());
}

// Asked again for the section shown after the user scrolled away, and after the
// window was made narrower (the text laid out again), the section is at the top.
TEST_F(VentanaAyudaPrueba, LaSeccionQuedaArribaAlPedirlaOtraVezYAlAchicarLaVentana) {
    VentanaAyuda* v = Abrir("ZRT-ZEROZE.hlp", 64);
    EnSeccion(v, "ZRT-ZEROZE.html", 64);
    v->Navegador()->verticalScrollBar()->setValue(0);
    EnSeccion(Abrir("ZRT-ZEROZE.hlp", 64), "ZRT-ZEROZE.html", 64);
    v->resize(v->width() - 200, v->height());
    QApplication::processEvents();
    EnSeccion(v, "ZRT-ZEROZE.html", 64);
}

// Scrolled away from the section, the reader keeps the place through a resize:
// the section does not jump back to the top.
TEST_F(VentanaAyudaPrueba, LejosDeLaSeccionUnCambioDeTamanoNoMueveElTexto) {
    VentanaAyuda* v = Abrir("ZRT-ZEROZE.hlp", 64);
    EnSeccion(v, "ZRT-ZEROZE.html", 64);
    QScrollBar* barra = v->Navegador()->verticalScrollBar();
    ASSERT_GT(barra->value(), 0);
    barra->setValue(0);
    for (const QSize cambio : {QSize(-200, 0), QSize(0, -100), QSize(200, 100)}) {
        SCOPED_TRACE(cambio.width() * 1000 + cambio.height());
        v->resize(v->size() + cambio);
        QApplication::processEvents();
        EXPECT_EQ(barra->value(), 0);
        EXPECT_NE(AlturaDelAncla(v->Navegador(), QStringLiteral("64")), std::optional<int>(0));
    }
}

// Back and forward go between the sections asked for, across files, each at its
// anchor; "Abrir en el navegador" hands the browser the section shown.
TEST_F(VentanaAyudaPrueba, AtrasYAdelanteVuelvenALasSeccionesPedidas) {
    VentanaAyuda* v = Abrir("ZRT-ZEROZE.hlp", 5);
    auto* atras = v->findChild<QPushButton*>(QStringLiteral("cmdAtras"));
    auto* adelante = v->findChild<QPushButton*>(QStringLiteral("cmdAdelante"));
    ASSERT_NE(atras, nullptr);
    ASSERT_NE(adelante, nullptr);
    EXPECT_FALSE(atras->isEnabled());
    Abrir("zrt-velta.hlp", 42);
    Abrir("ZRT-ZEROZE.hlp", 31);
    EnSeccion(v, "ZRT-ZEROZE.html", 31);
    QTest::mouseClick(atras, Qt::LeftButton);
    EnSeccion(v, "zrt-velta.html", 42);
    QTest::mouseClick(atras, Qt::LeftButton);
    EnSeccion(v, "ZRT-ZEROZE.html", 5);
    EXPECT_FALSE(atras->isEnabled());
    ASSERT_TRUE(adelante->isEnabled());
    QTest::mouseClick(adelante, Qt::LeftButton);
    EnSeccion(v, "zrt-velta.html", 42);
    QTest::mouseClick(v->findChild<QPushButton*>(QStringLiteral("cmdNavegador")), Qt::LeftButton);
    ASSERT_EQ(shell_->direcciones.size(), 1);
    EXPECT_TRUE(shell_->direcciones[0].endsWith(QStringLiteral("/programa/zrt-velta.html#42")))
        << shell_->direcciones[0].toStdString();
}

// One help window for the program: every request reuses it, and while a modal
// window is in front it still takes the user's clicks.
TEST_F(VentanaAyudaPrueba, UnaSolaVentanaQueAtiendeDelanteDeUnaModal) {
    VentanaAyuda* primera = Abrir("ZRT-ZEROZE.hlp", 2);
    QDialog modal;
    modal.setObjectName(QStringLiteral("modal"));
    bool cerrada = false;
    VentanaAyuda* segunda = nullptr;
    QTimer::singleShot(0, &modal, [&] {
        segunda = Abrir("ZRT-ZEROZE.hlp", 64);
        if (segunda) {
            // A click as the window system delivers it, which a blocked window does not receive.
            auto* cerrar = segunda->findChild<QPushButton*>(QStringLiteral("cmdCerrar"));
            QTest::mouseClick(segunda->windowHandle(), Qt::LeftButton, {}, cerrar->mapTo(segunda, cerrar->rect().center()));
            QApplication::processEvents();
            cerrada = !segunda->isVisible();
        }
        modal.reject();
    });
    modal.exec();
    EXPECT_EQ(segunda, primera);
    EXPECT_TRUE(cerrada) << "la ventana modal bloquea la ayuda";
    int ventanas = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        ventanas += w->objectName() == QStringLiteral("VentanaAyuda");
    EXPECT_EQ(ventanas, 1);
}

}  // namespace
