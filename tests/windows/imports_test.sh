#!/bin/bash
# imports_test.sh OBJDUMP PATCHER_EXE PATCH_EXE: what the two Windows programs import at load
# time, read from their headers with OBJDUMP. KesmoraPatcher.exe is a GUI program and
# kesmora-patch.exe a console one. Each states Windows 7 (6.1) as the oldest Windows it runs on,
# and imports only functions that Windows 7 exports, from KnownDLLs: every imported function
# must be in the table below, with the first Windows that has it. A new import fails until it is
# classified here.
source "$(dirname "$0")/../support/shell_test.sh"
objdump=$1
patcher=$2
patch=$3
stated=6.1

# DLL, the first 64-bit Windows that exports the functions, the functions. 5.2 is the first
# 64-bit Windows (XP x64 and Server 2003): everything older came with it. Only KnownDLLs belong
# here, which Windows takes from System32 whatever folder the program runs from.
first_versions() {
    cat <<'TABLE'
kernel32.dll 5.2 AddVectoredExceptionHandler CloseHandle CreateEventA CreateFileW CreateHardLinkW
kernel32.dll 5.2 CreateSemaphoreA DeleteCriticalSection DeleteFileW DuplicateHandle
kernel32.dll 5.2 EnterCriticalSection FileTimeToSystemTime FindClose FindFirstFileW
kernel32.dll 5.2 FindFirstVolumeW FindNextFileW FindNextVolumeW FindVolumeClose FlushFileBuffers
kernel32.dll 5.2 FormatMessageA GetACP GetCommandLineW GetConsoleMode GetConsoleProcessList
kernel32.dll 5.2 GetCurrentDirectoryW GetCurrentProcess GetCurrentProcessId GetCurrentThread
kernel32.dll 5.2 GetCurrentThreadId GetDiskFreeSpaceExW GetFileAttributesW
kernel32.dll 5.2 GetFileInformationByHandle GetFileSizeEx GetFileType GetFullPathNameW
kernel32.dll 5.2 GetHandleInformation GetLastError GetModuleFileNameW GetModuleHandleA
kernel32.dll 5.2 GetModuleHandleW GetProcAddress GetProcessAffinityMask GetProcessTimes
kernel32.dll 5.2 GetStartupInfoA GetStartupInfoW GetStdHandle GetSystemDirectoryW
kernel32.dll 5.2 GetSystemTimeAdjustment GetSystemTimeAsFileTime GetTempPathW GetThreadContext
kernel32.dll 5.2 GetThreadPriority GetThreadTimes GetVolumeInformationW GetVolumePathNameW
kernel32.dll 5.2 InitializeCriticalSection
kernel32.dll 5.2 IsDBCSLeadByteEx IsDebuggerPresent LeaveCriticalSection LoadLibraryExW
kernel32.dll 5.2 LoadLibraryW LocalFree MoveFileExW MultiByteToWideChar OpenProcess
kernel32.dll 5.2 OutputDebugStringA QueryPerformanceCounter QueryPerformanceFrequency
kernel32.dll 5.2 RaiseException ReadConsoleW ReleaseSemaphore RemoveDirectoryW
kernel32.dll 5.2 RemoveVectoredExceptionHandler ResetEvent ResumeThread RtlCaptureContext
kernel32.dll 5.2 RtlLookupFunctionEntry RtlUnwindEx RtlVirtualUnwind SetDllDirectoryW
kernel32.dll 5.2 SetEndOfFile SetEvent SetFilePointer SetLastError SetProcessAffinityMask
kernel32.dll 5.2 SetSystemTime SetThreadContext SetThreadPriority SetUnhandledExceptionFilter
kernel32.dll 5.2 Sleep SuspendThread TlsAlloc TlsGetValue TlsSetValue TryEnterCriticalSection
kernel32.dll 5.2 VirtualProtect VirtualQuery WaitForMultipleObjects WaitForSingleObject
kernel32.dll 5.2 WideCharToMultiByte WriteConsoleW WriteFile __C_specific_handler lstrcmpiW
kernel32.dll 6.0 GetFinalPathNameByHandleW GetTickCount64 GetUserPreferredUILanguages
kernel32.dll 6.2 SetDefaultDllDirectories AddDllDirectory GetSystemTimePreciseAsFileTime
kernel32.dll 6.2 CreateFile2
user32.dll 5.2 CheckRadioButton CreateDialogParamA CreateWindowExA DialogBoxParamA
user32.dll 5.2 DispatchMessageA EnableWindow EndDialog GetDC GetDlgItemTextA GetMessageA
user32.dll 5.2 LoadAcceleratorsA LoadIconA MapDialogRect MessageBoxW PostMessageA
user32.dll 5.2 PostQuitMessage ReleaseDC SendMessageA SetDlgItemInt SetDlgItemTextA SetFocus
user32.dll 5.2 SetWindowPos ShowWindow TranslateAcceleratorA TranslateMessage
user32.dll 5.2 CreateDialogParamW DialogBoxParamW DrawTextW GetClientRect GetDlgItem
user32.dll 5.2 GetWindowLongW GetWindowRect GetWindowTextLengthW GetWindowTextW MapWindowPoints
user32.dll 5.2 GetClassNameW SendMessageW SetDlgItemTextW SetWindowTextW
user32.dll 6.0 SetProcessDPIAware
gdi32.dll 5.2 CreateFontIndirectW DeleteObject GetDeviceCaps GetObjectW GetTextExtentPoint32W
gdi32.dll 5.2 GetTextMetricsW SelectObject
shell32.dll 5.2 CommandLineToArgvW ShellExecuteExW
advapi32.dll 5.2 CryptAcquireContextA CryptGenRandom CryptReleaseContext
msvcrt.dll 5.2 ___lc_codepage_func ___mb_cur_max_func __doserrno __getmainargs __initenv
msvcrt.dll 5.2 __iob_func __set_app_type __setusermatherr __wgetmainargs __winitenv _acmdln
msvcrt.dll 5.2 _amsg_exit _beginthreadex _cexit _close _commode _endthreadex _errno _exit
msvcrt.dll 5.2 _fdopen _filelengthi64 _fileno _findclose _fmode _fstat64 _get_osfhandle
msvcrt.dll 5.2 _initterm _lseeki64 _onexit _open _open_osfhandle _read _setjmp _strdup
msvcrt.dll 5.2 _telli64 _ultoa _wchdir _wchmod _wcmdln _wfindfirst64 _wfindnext64 _wfopen
msvcrt.dll 5.2 _wfullpath _wgetcwd _wmkdir _wopen _wremove _write _wstat64 _wutime64 abort
msvcrt.dll 5.2 atoi calloc clearerr exit fclose ferror fflush fgetpos fopen fprintf fputc fputs
msvcrt.dll 5.2 fread free fseek fsetpos fwrite getc getenv getwc islower isspace isupper iswctype
msvcrt.dll 5.2 localeconv longjmp malloc memchr memcmp memcpy memmove memset printf putc putwc
msvcrt.dll 5.2 realloc setlocale setvbuf signal strcmp strcoll strerror strftime strlen strncmp
msvcrt.dll 5.2 strxfrm tolower towlower towupper ungetc ungetwc vfprintf wcscat wcscmp wcscoll
msvcrt.dll 5.2 wcscpy wcsftime wcslen wcsxfrm _wgetenv isalpha toupper wcschr
TABLE
}

# "dll function" for each function that PROGRAM imports by name, in lower-case DLL names.
imports_of() {
    "$objdump" -p "$1" | awk '
        /^[[:space:]]*DLL Name: / { dll = tolower($3) }
        /^\t[0-9a-f]+\t +[0-9]+  / { print dll, $3 }
        /^\t[0-9a-f]+\t +<none>/ { print dll, "(by ordinal)" }'
}

# Whether version A is newer than version B (major.minor).
newer() {
    local a_major=${1%.*} a_minor=${1#*.} b_major=${2%.*} b_minor=${2#*.}
    ((a_major > b_major || (a_major == b_major && a_minor > b_minor)))
}

declare -A first_version
while read -r dll version functions; do
    for function in $functions; do first_version["$dll $function"]=$version; done
done < <(first_versions)

for entry in "$patcher:Windows GUI" "$patch:Windows CUI"; do
    program=${entry%:*}
    name=$(basename "$program")
    headers=$("$objdump" -p "$program") || { fail "$name cannot be read"; continue; }
    grep -q "Subsystem.*(${entry##*:})" <<<"$headers" ||
        fail "$name is not a ${entry##*:} program"
    for field in Subsystem OSystem; do
        major=$(sed -n "s/^Major${field}Version[[:space:]]*//p" <<<"$headers")
        minor=$(sed -n "s/^Minor${field}Version[[:space:]]*//p" <<<"$headers")
        [ "$major.$minor" == "$stated" ] ||
            fail "$name states ${field/OSystem/OS} version $major.$minor, not $stated"
    done
    imports=$(imports_of "$program")
    [ -n "$imports" ] || fail "$name: no imports found"
    while read -r dll function; do
        [ -n "$dll" ] || continue
        version=${first_version["$dll $function"]:-}
        if [ -z "$version" ]; then
            fail "$name imports $function from $dll, which the table does not know"
        elif newer "$version" "$stated"; then
            fail "$name imports $function from $dll, new in Windows $version (stated: $stated)"
        fi
    done <<<"$imports"
done
finish "both programs import only what Windows $stated exports, from KnownDLLs"
