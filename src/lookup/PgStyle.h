#pragma once

// How a lookup dialog shows its list: alone, or with the controls to search it by a typed word.
enum pgStyle { pgSingle = 0, pgWordSearch = 1 };
