"""A host in Python with ctypes, as an integrator of another language writes one from the header:
the SQLite route through the demo server's library, a call from a second thread, a refusal of the
report's validations. Prints one line per call for the test that drives it.

    python3 contract_probe.py PLUGIN SERVIDOR PASTA PDF
"""
import ctypes
import sys
import threading

plugin_path, servidor_path, folder, pdf = sys.argv[1:5]
sqlite = ctypes.CDLL("libsqlite3.so.0")
servidor = ctypes.CDLL(servidor_path)
plugin = ctypes.CDLL(plugin_path)  # loaded here, on the thread that makes every call

sqlite.sqlite3_open_v2.argtypes = [ctypes.c_char_p, ctypes.POINTER(ctypes.c_void_p), ctypes.c_int, ctypes.c_char_p]
sqlite.sqlite3_exec.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_void_p, ctypes.c_void_p, ctypes.c_void_p]
sqlite.sqlite3_close.argtypes = [ctypes.c_void_p]
servidor.ServidorDemo_PreparaSqlite.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_char_p, ctypes.c_int]
servidor.ServidorDemo_EncerraSqlite.argtypes = [ctypes.c_void_p]
servidor.ServidorDemo_UltimoErro.restype = ctypes.c_char_p
plugin.DBSync.argtypes = [ctypes.c_size_t, ctypes.c_void_p, ctypes.c_size_t]
plugin.Ex_RConsumoObjetoCustoArquivos.argtypes = [ctypes.c_char_p] * 4
plugin.LibUltimoErro.restype = ctypes.c_char_p

def message():
    return plugin.LibUltimoErro().decode("utf-8")

db = ctypes.c_void_p()
SQLITE_OPEN_READWRITE, SQLITE_OPEN_CREATE = 0x2, 0x4
sqlite.sqlite3_open_v2(b":memory:", ctypes.byref(db), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, None)
if servidor.ServidorDemo_PreparaSqlite(db, folder.encode(), b"ANA.SILVA", 1) != 0:
    sys.exit(servidor.ServidorDemo_UltimoErro().decode())
sqlite.sqlite3_exec(db, b"INSERT INTO TALVO.talvo_session (name, c_value, n_value) VALUES"
                        b" ('*BDE*LANGUAGE', '1', 1), ('*BDE*DEFAULT COMPANY', '1', 2)", None, None, None)
print(f"dbsync={plugin.DBSync(0, db, 0)} {message()}")

january = "data-inicial=01/01/2026\ndata-final=31/01/2026\n".encode()
seen = {}
def from_another_thread():
    seen["status"] = plugin.Ex_RConsumoObjetoCustoArquivos(january, pdf.encode(), None, None)
    seen["message"] = message()
worker = threading.Thread(target=from_another_thread)
worker.start()
worker.join()
print(f"outra-thread={seen['status']} {seen['message']}")
print(f"mensagem-desta-thread={message()!r}")

backwards = "data-inicial=31/01/2026\ndata-final=01/01/2026\n".encode()
print(f"recusado={plugin.Ex_RConsumoObjetoCustoArquivos(backwards, pdf.encode(), None, None)} {message()}")
print(f"gravado={plugin.Ex_RConsumoObjetoCustoArquivos(january, pdf.encode(), None, None)} {message()}")
print(f"libexit={plugin.LibExit()}")
servidor.ServidorDemo_EncerraSqlite(db)
sqlite.sqlite3_close(db)
