SELECT * FROM TALVO.CLAUSULA_IN WHERE CHAVE = :chave AND "Nome" = 'a:b' -- :x
/* :y */ ORDER BY 1