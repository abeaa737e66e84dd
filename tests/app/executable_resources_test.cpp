// What Explorer and Windows read of dollwick.exe without running it: its
// version and names, which its Properties show, and its manifest.
#include <string>
#include <vector>

#include <windows.h>

#include <gtest/gtest.h>

namespace {

std::wstring executable()
{
    // Each char is widened on its own with no decoding, so the path must be plain ASCII.
    const std::string path = DOLLWICK_EXECUTABLE;
    return std::wstring(path.begin(), path.end());
}

// A failed query and an empty value both give "(none)", so a missing string shows up as a readable
// mismatch in the comparison. The value found points into the block, and the returned string is a
// copy of it.
std::wstring version_string(const std::vector<char>& block, const wchar_t* name)
{
    void* value = nullptr;
    UINT length = 0;
    // Only this one string table is searched; a name stored under another language's table counts
    // as missing.
    const std::wstring query = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    if (!VerQueryValueW(block.data(), query.c_str(), &value, &length) || length == 0)
        return L"(none)";
    return static_cast<const wchar_t*>(value);
}

TEST(ExecutableResources, CarriesItsVersionAndNames)
{
    const std::wstring file = executable();
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
    ASSERT_GT(size, 0u) << "no version resource";
    std::vector<char> block(size);
    ASSERT_TRUE(GetFileVersionInfoW(file.c_str(), 0, size, block.data()));

    // This will point into the block, so it needs no freeing but is valid only while the block
    // lives.
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    // Major number in the high word, minor in the low: 1.0 is 0x00010000, or 65536.
    EXPECT_EQ(fixed->dwFileVersionMS, (1u << 16) | 0u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    EXPECT_EQ(fixed->dwProductVersionMS, (1u << 16) | 0u);

    const struct {
        const wchar_t* name;
        std::wstring value;
    } strings[] = {
        {L"ProductName", L"Dollwick"},
        {L"FileDescription", L"Dollwick, a character maker"},
        {L"FileVersion", L"1.0.0"},
        {L"ProductVersion", L"1.0.0"},
        {L"OriginalFilename", L"dollwick.exe"},
        {L"LegalCopyright", L"Copyright (c) 2026 The Dollwick developers"},
        {L"CompanyName", L"The Dollwick developers"},
    };
    for (const auto& expected : strings)
        EXPECT_EQ(version_string(block, expected.name), expected.value)
            << std::string(expected.name, expected.name + wcslen(expected.name));
}

TEST(ExecutableResources, ItsManifestAsksForNoAdministratorAndSaysWindows10AndItsDpiAwareness)
{
    // Mapped as data, the executable runs none of its code and loads none of its imports.
    const HMODULE module = LoadLibraryExW(executable().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
    const HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    ASSERT_NE(resource, nullptr) << "no manifest";
    const char* bytes = static_cast<const char*>(LockResource(LoadResource(module, resource)));
    // A resource has no terminating zero, so its length comes from SizeofResource. The copy must
    // be made before FreeLibrary unmaps the bytes.
    const std::string manifest(bytes, SizeofResource(module, resource));
    FreeLibrary(module);
    for (const char* part : {"level=\"asInvoker\"", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}", ">PerMonitorV2<", ">true/pm<"})
        EXPECT_NE(manifest.find(part), std::string::npos) << part << " in\n" << manifest;
}

}  // namespace
