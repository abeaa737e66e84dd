#pragma once

namespace vornaconsts {

// The empty common base of the library's value types.
class VornaConstantType {};

}  // namespace vornaconsts
