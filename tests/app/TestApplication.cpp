// The application object in this process: its start-up steps, the allocation failure with
// its message, and the directory it works out.
#include "app/LapidoApp.h"

#include "platform/CommonDialogs.h"
#include "platform/Dialog.h"
#include "platform/WinApp.h"
#include "platform/testing/Testing.h"
#include "res/resource.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

namespace
{
// This process's own user session, so the guard taken here blocks nothing outside.
class Application : public ::testing::Test
{
protected:
    // Points XDG_RUNTIME_DIR at a fresh temporary folder. An unset variable is told apart from an
    // empty one, so TearDown can restore either case exactly.
    void SetUp() override
    {
        ASSERT_TRUE(m_runtime.isValid());
        const char* previous = std::getenv("XDG_RUNTIME_DIR");
        m_previous = previous != nullptr ? previous : "";
        m_hadPrevious = previous != nullptr;
        setenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit().constData(), 1);
    }
    void TearDown() override
    {
        // Both hooks go back to their defaults, so later tests get the real boxes and malloc.
        AfxSetModalAnswerer({});
        AfxSetProfileAllocator({});
        if (m_hadPrevious)
            setenv("XDG_RUNTIME_DIR", m_previous.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
    }

    QTemporaryDir m_runtime;
    std::string m_previous;
    bool m_hadPrevious = false;
};

TEST(ModuleDirectory, EndsInTheSeparator)
{
    // A path without a separator has an empty directory; every other case keeps its trailing '/'.
    const struct
    {
        const wchar_t* path;
        const wchar_t* dir;
    } cases[] = {
        {L"/usr/local/bin/lapido", L"/usr/local/bin/"},
        {L"/lapido", L"/"},
        {L"/opt/my dir/lapido.bin", L"/opt/my dir/"},
        {L"lapido", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ModuleDirectoryOf(c.path), c.dir);
}

TEST_F(Application, ShortageOfTheProfileBufferSaysSoAndEnds)
{
    std::vector<ModalRequest> asked;
    // Records each box and answers OK, so nothing is shown on screen.
    AfxSetModalAnswerer(
        [&](ModalRequest& request)
        {
            asked.push_back(request);
            return IDOK;
        });
    // An allocator that always fails makes AfxAllocProfileName return nullptr.
    AfxSetProfileAllocator([](std::size_t) -> void* { return nullptr; });
    EXPECT_FALSE(theApp.InitInstance());
    ASSERT_EQ(asked.size(), 1u) << "the message only, no main window";
    EXPECT_EQ(asked[0].kind, ModalKind::MessageBox);
    // The text is compared character for character, its trailing spaces included.
    EXPECT_EQ(asked[0].text, L"Memory Shorttage ... Abort !        ");
    EXPECT_EQ(asked[0].type, static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(asked[0].caption, L"Lapido");
    EXPECT_EQ(theApp.m_pszProfileName, nullptr) << "the freed name is not kept";
}

TEST_F(Application, RunsTheMainDialogModallyAndEnds)
{
    // The name the framework gives before start-up (an earlier test may have taken it).
    std::free(const_cast<wchar_t*>(theApp.m_pszProfileName));
    // wcsdup gives a malloc'ed buffer, matching the free() that the destructor and start-up use on
    // this member.
    theApp.m_pszProfileName = wcsdup(L"test_app.INI");
    std::vector<UINT> dialogs;
    bool mainWindowSet = false;
    // Answers IDCANCEL to every box; for dialogs it records the template id and whether m_pMainWnd
    // pointed at that dialog while it ran.
    AfxSetModalAnswerer(
        [&](ModalRequest& request)
        {
            if (request.kind == ModalKind::Dialog)
            {
                dialogs.push_back(request.templateId);
                mainWindowSet = AfxGetApp()->m_pMainWnd == request.pDialog;
            }
            return IDCANCEL;
        });
    EXPECT_FALSE(theApp.InitInstance());
    EXPECT_EQ(dialogs, std::vector<UINT>{IDD_LAPIDO_DIALOG});
    EXPECT_TRUE(mainWindowSet);
    // Once the modal dialog has ended, the main window pointer is cleared.
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);

    const QString exe = QString::fromStdWString(AfxGetModuleFileName());
    // Example: an executable at /usr/local/bin/lapido gives /usr/local/bin/.
    const CString dir = (QFileInfo(exe).absolutePath() + QLatin1Char('/')).toStdWString();
    EXPECT_EQ(theApp.m_strModuleDir, dir);
    EXPECT_EQ(theApp.m_strIniPath, dir + L"Lapido.ini");
    ASSERT_NE(theApp.m_pszProfileName, nullptr);
    EXPECT_EQ(CString(theApp.m_pszProfileName), theApp.m_strIniPath);
    // Start-up works out the ini path but must not create the file.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdWString(theApp.m_strIniPath)));
}

TEST(ApplicationMap, HelpCommandHasItsHandler)
{
    // SendCommand returns TRUE here because the application's message map routes ID_HELP to a
    // handler.
    EXPECT_TRUE(theApp.SendCommand(ID_HELP));
}
} // namespace
