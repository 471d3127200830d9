// A headless stand-in host with a document, whose suites the test acquires into the plug-in's
// suite pointers, so the commands' helpers run against the host's real document.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AITypes.h"
#include "DocumentModel.h"
#include "Host.h"

struct CommandsFixture : ::testing::Test {
    Host* host = nullptr;
    std::filesystem::path folder;

    void SetUp() override;
    void TearDown() override;

    // Opens the SVG text as the current document; fails the test when it does not read.
    void Open(const std::string& svg);
    // A page of the given body (layers and art) in the units the fixtures use: points, y up.
    static std::string Page(const std::string& body);
    qmdoc::Document& Doc();
    // The document as the host saves it: equal documents give equal text.
    std::string Saved();

    // Every object below the layer groups, in tree order (front to back, parents first).
    std::vector<AIArtHandle> Art();
    // Art()[index] for each index, selected, and nothing else.
    void Select(const std::vector<int>& indices);
    void SelectAll();
    std::vector<AIArtHandle> Selected();

    // Live objects of a type, in tree order.
    std::vector<AIArtHandle> OfType(qmdoc::ArtType type);
    const qmdoc::Art& ArtOf(AIArtHandle art);
    qmdoc::PathStyle StyleOf(AIArtHandle art);
};

AIArtHandle ToHandle(qmdoc::ArtRef art);
qmdoc::ArtRef ToRef(AIArtHandle art);
