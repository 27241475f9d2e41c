SELECT /*PRG# 7823*/
       O.CODIGO_OBJETO_CUSTO AS codigo_objeto_custo, O.DESCRICAO AS descricao
  FROM TALVO_GER.OBJETO_CUSTO O
 -- The typed line is compared with the numeric key: a text that is no number matches nothing.
 -- Rights are a test of existence, so a code comes back once however many links it has.
 -- A list written in the parentheses checks several lines in one statement, each as it alone would.
 WHERE O.CODIGO_OBJETO_CUSTO IN (:codigo_objeto_custo)
   AND EXISTS (SELECT 1
                 FROM TALVO_GER.OBJETO_CUSTO_FUNCIONARIO CFUN
                 JOIN TALVO_RH.FUNCIONARIO FUN ON FUN.CODIGO_FUNCIONARIO = CFUN.CODIGO_FUNCIONARIO
                WHERE CFUN.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO
                  AND FUN.USERNAME = TRIM(USER))
