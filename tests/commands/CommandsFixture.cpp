/*
 * Gives each test a fresh headless host whose preferences live in a temporary folder, and loads
 * SVG pages into it as the open document. It converts between document refs and the plug-in's
 * opaque handles, so tests can pick objects by their index in Art() and read back their
 * attributes, styles and selection. SetUp must run before Open, and TearDown releases the suites
 * before it destroys the host that supplied them.
 */
#include "CommandsFixture.h"

#include <unistd.h>

#include "DocumentFiles.h"
#include "SPBasic.h"
#include "SuiteImport.h"

// A handle is the ref's pointer form, and ToRef turns it back, so a handle that goes through the
// plug-in's helpers still names the same document object.
AIArtHandle ToHandle(qmdoc::ArtRef art) {
    return static_cast<AIArtHandle>(qmdoc::ToPointer(art));
}

qmdoc::ArtRef ToRef(AIArtHandle art) {
    return qmdoc::FromPointer<qmdoc::ArtTag>(art);
}

void CommandsFixture::SetUp() {
    // mkdtemp fills in the XXXXXX in place, so the pattern has to be a writable array; the prefs
    // file goes inside the folder, which keeps each test's preferences apart and lets TearDown
    // delete them.
    char pattern[] = "/tmp/qm-commands-XXXXXX";
    folder = mkdtemp(pattern);
    HostConfig config;
    config.gui = false;
    config.prefs_file = (folder / "prefs.json").string();
    std::string error;
    host = host_create(config, &error);
    ASSERT_NE(host, nullptr) << error;
    // The plug-in's suite pointers come from this host's basic suite, so the commands' helpers
    // only work once this call has run.
    AcquireSuites(const_cast<SPBasicSuite*>(host_basic_suite(host)));
}

void CommandsFixture::TearDown() {
    // The host is null when the assertion in SetUp failed, and then there are no suites to
    // release.
    if (host != nullptr) {
        ReleaseSuites(const_cast<SPBasicSuite*>(host_basic_suite(host)));
        host_destroy(host);
    }
    std::filesystem::remove_all(folder);
}

// At 200pt wide and high with this viewBox, one user unit is one point and the page spans y from
// -200 to 0, which is why the fixtures draw paths at y values of zero or below.
std::string CommandsFixture::Page(const std::string& body) {
    return "<svg xmlns='http://www.w3.org/2000/svg' "
           "xmlns:inkscape='http://www.inkscape.org/namespaces/inkscape' "
           "xmlns:sodipodi='http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd' "
           "xmlns:qm='urn:x-quillmarch:document:1' "
           "width='200pt' height='200pt' viewBox='0 -200 200 200'>" +
           body + "</svg>";
}

void CommandsFixture::Open(const std::string& svg) {
    std::string error;
    // The temporary folder is passed to the reader along with the text, and a failed read stops
    // the test with the reader's message.
    auto doc = qmio::ReadSvg(svg, folder.string(), &error);
    ASSERT_NE(doc, nullptr) << error;
    ASSERT_EQ(host_open_document(host, "fixture.svg", std::move(doc)), 0);
}

qmdoc::Document& CommandsFixture::Doc() {
    return *host_document(host);
}

std::string CommandsFixture::Saved() {
    return qmio::WriteSvg(Doc());
}

std::vector<AIArtHandle> CommandsFixture::Art() {
    std::vector<AIArtHandle> all;
    // The header describes the single default MatchSpec as matching every object below the layer
    // groups, so these positions are the indices that Select and the tests use.
    for (qmdoc::ArtRef art : qmdoc::MatchingArt(Doc(), {qmdoc::MatchSpec{}}))
        all.push_back(ToHandle(art));
    return all;
}

// Every object is deselected first, so after the call only the listed indices are selected; an
// index out of range fails the assertion, which returns from this helper only, and indices handled
// before it stay selected.
void CommandsFixture::Select(const std::vector<int>& indices) {
    std::vector<AIArtHandle> all = Art();
    for (AIArtHandle art : all)
        qmdoc::EditArt(Doc(), ToRef(art))->attributes &= ~qmdoc::kSelected;
    for (int index : indices) {
        ASSERT_LT(static_cast<size_t>(index), all.size());
        qmdoc::EditArt(Doc(), ToRef(all[index]))->attributes |= qmdoc::kSelected;
    }
}

void CommandsFixture::SelectAll() {
    ASSERT_TRUE(host_select_all(host));
}

std::vector<AIArtHandle> CommandsFixture::Selected() {
    std::vector<AIArtHandle> selected;
    for (qmdoc::ArtRef art : qmdoc::SelectedArt(Doc()))
        selected.push_back(ToHandle(art));
    return selected;
}

std::vector<AIArtHandle> CommandsFixture::OfType(qmdoc::ArtType type) {
    std::vector<AIArtHandle> found;
    for (qmdoc::ArtRef art : qmdoc::MatchingArt(Doc(), {qmdoc::MatchSpec{type, 0, 0}}))
        found.push_back(ToHandle(art));
    return found;
}

const qmdoc::Art& CommandsFixture::ArtOf(AIArtHandle art) {
    const qmdoc::Art* found = qmdoc::GetArt(Doc(), ToRef(art));
    // A disposed object's handle throws here instead of handing back a reference to nothing.
    if (found == nullptr) throw std::runtime_error("not a live object");
    return *found;
}

qmdoc::PathStyle CommandsFixture::StyleOf(AIArtHandle art) {
    return qmdoc::GetStyle(Doc(), ToRef(art));
}
