<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>tessel::base</name>
    <message>
        <source>不存在这个报表数据，请新建报表。</source>
        <translation>This report does not exist; please create a new report.</translation>
    </message>
    <message>
        <source>查询有误，不能生成报表，请确认是否点击查询按钮。</source>
        <translation>The query is wrong and the report cannot be made; please check that the query button was clicked.</translation>
    </message>
    <message>
        <source>报表已取消</source>
        <translation>Report cancelled</translation>
    </message>
    <message>
        <source>执行查询</source>
        <translation>Running the query</translation>
    </message>
    <message>
        <source>打印失败</source>
        <translation>Printing failed</translation>
    </message>
    <message>
        <source>列格式</source>
        <translation>Column format</translation>
    </message>
    <message>
        <source>格式：</source>
        <translation>Format:</translation>
    </message>
    <message>
        <source>小数位数：</source>
        <translation>Decimal places:</translation>
    </message>
    <message>
        <source>示例：</source>
        <translation>Sample:</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>设置列标题文本</source>
        <translation>Column heading text</translation>
    </message>
    <message>
        <source>列标头：</source>
        <translation>Column headings:</translation>
    </message>
    <message>
        <source>(用全角逗号分隔)</source>
        <translation>(separated by full-width commas)</translation>
    </message>
    <message>
        <source>没有可用的表，请查看连接是否正确。</source>
        <translation>No tables are available; please check that the connection is right.</translation>
    </message>
    <message>
        <source>报表数据结构</source>
        <translation>Report data structure</translation>
    </message>
    <message>
        <source>请在报表名称中输入信息，再点击完成按钮。</source>
        <translation>Please enter the report name, then click Finish.</translation>
    </message>
    <message>
        <source>报表数据查询失败</source>
        <translation>Querying the report data failed</translation>
    </message>
    <message>
        <source>报表保存失败</source>
        <translation>Saving the report failed</translation>
    </message>
    <message>
        <source>报表设计主界面</source>
        <translation>Report designer</translation>
    </message>
    <message>
        <source>报表环境设计器</source>
        <translation>Report environment designer</translation>
    </message>
    <message>
        <source>报表名称：</source>
        <translation>Report name:</translation>
    </message>
    <message>
        <source>在要显示列前打勾：</source>
        <translation>Tick the columns to show:</translation>
    </message>
    <message>
        <source>在预览界面中设置报表显示属性</source>
        <translation>Set the report&apos;s display properties in the preview</translation>
    </message>
    <message>
        <source>请输入要合并的列号，第一列是1，多列时用逗号分开。</source>
        <translation>Enter the numbers of the columns to merge, the first column being 1, several separated by commas.</translation>
    </message>
    <message>
        <source>格式…</source>
        <translation>Format…</translation>
    </message>
    <message>
        <source>数据报表列表</source>
        <translation>Data report list</translation>
    </message>
    <message>
        <source>已经存在的报表：</source>
        <translation>Existing reports:</translation>
    </message>
    <message>
        <source>没有报表数据</source>
        <translation>No report data</translation>
    </message>
    <message>
        <source>提示信息</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>报表列表读取失败</source>
        <translation>Reading the report list failed</translation>
    </message>
    <message>
        <source>不存在这个报表数据：%1</source>
        <translation>This report does not exist: %1</translation>
    </message>
    <message>
        <source>读取样本数据</source>
        <translation>Reading sample data</translation>
    </message>
    <message>
        <source>报表打开失败</source>
        <translation>Opening the report failed</translation>
    </message>
    <message>
        <source>真的要删除当前报表吗？</source>
        <translation>Really delete the current report?</translation>
    </message>
    <message>
        <source>操作失败！</source>
        <translation>The operation failed!</translation>
    </message>
    <message>
        <source>报表删除成功！</source>
        <translation>The report was deleted!</translation>
    </message>
    <message>
        <source>修改页标头/脚注属性</source>
        <translation>Edit page header/footer</translation>
    </message>
    <message>
        <source>报表页标头页脚设置</source>
        <translation>Report page header and footer</translation>
    </message>
    <message>
        <source>变量名称</source>
        <translation>Variable</translation>
    </message>
    <message>
        <source>变量值</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>应用于</source>
        <translation>Apply to</translation>
    </message>
    <message>
        <source>表头文本</source>
        <translation>Header text</translation>
    </message>
    <message>
        <source>脚注文本</source>
        <translation>Footer text</translation>
    </message>
    <message>
        <source>显示类型</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>按保存按钮避免设置信息丢失</source>
        <translation>Click Save to keep these settings</translation>
    </message>
    <message>
        <source>配置文件名</source>
        <translation>Settings file</translation>
    </message>
    <message>
        <source>报表读取失败</source>
        <translation>Reading the report failed</translation>
    </message>
    <message>
        <source>保存表头文本</source>
        <translation>Save header text</translation>
    </message>
    <message>
        <source>保存脚注文本</source>
        <translation>Save footer text</translation>
    </message>
    <message>
        <source>系统错误，报表不存在</source>
        <translation>System error: the report does not exist</translation>
    </message>
    <message>
        <source>页标头/脚注保存失败</source>
        <translation>Saving the page header/footer failed</translation>
    </message>
    <message>
        <source>页边距请按 0.00 的格式填写（0.00 到 9.99 英寸）</source>
        <translation>Please write margins as 0.00 (0.00 to 9.99 inches)</translation>
    </message>
    <message>
        <source>页面设置保存失败</source>
        <translation>Saving the page setup failed</translation>
    </message>
    <message>
        <source>页面设置</source>
        <translation>Page setup</translation>
    </message>
    <message>
        <source>打印方向</source>
        <translation>Orientation</translation>
    </message>
    <message>
        <source>预览方式</source>
        <translation>Preview mode</translation>
    </message>
    <message>
        <source>类型:</source>
        <translation>Type:</translation>
    </message>
    <message>
        <source>纸张边界设置(英寸)</source>
        <translation>Margins (inches)</translation>
    </message>
    <message>
        <source>适合页宽</source>
        <translation>Fit to pages wide</translation>
    </message>
    <message>
        <source>把各列缩放到这么多页宽；0 不缩放</source>
        <translation>Scale the columns to this many pages wide; 0 does not scale</translation>
    </message>
    <message>
        <source>显示设置</source>
        <translation>Display</translation>
    </message>
    <message>
        <source>显示内容设置</source>
        <translation>Content options</translation>
    </message>
    <message>
        <source>设置页头/页脚信息</source>
        <translation>Page header/footer</translation>
    </message>
    <message>
        <source>打印&amp;P</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>确定&amp;O</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>取消&amp;C</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>内容显示选项</source>
        <translation>Content options</translation>
    </message>
    <message>
        <source>打印内容选项</source>
        <translation>Print content</translation>
    </message>
    <message>
        <source>打印范围</source>
        <translation>Print range</translation>
    </message>
    <message>
        <source>到</source>
        <translation>to</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>打印设置保存失败</source>
        <translation>Saving the print settings failed</translation>
    </message>
    <message>
        <source>行</source>
        <translation>rows</translation>
    </message>
    <message>
        <source>页</source>
        <translation>pages</translation>
    </message>
    <message>
        <source>没有可打印的页：打印设置选出的页数为 0</source>
        <translation>No pages to print: the print settings select 0 pages</translation>
    </message>
    <message>
        <source>无法写入 PDF 文件“%1”</source>
        <translation>Cannot write the PDF file “%1”</translation>
    </message>
    <message>
        <source>没有可用的打印机：系统未设置默认打印机</source>
        <translation>No printer is available: no default printer is set</translation>
    </message>
    <message>
        <source>找不到打印机“%1”</source>
        <translation>Printer “%1” not found</translation>
    </message>
    <message>
        <source>打印机“%1”打印失败</source>
        <translation>Printing on “%1” failed</translation>
    </message>
    <message>
        <source>打印</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>写入 PDF 文件</source>
        <translation>Writing the PDF file</translation>
    </message>
    <message>
        <source>未指定导出文件名</source>
        <translation>No export file name given</translation>
    </message>
    <message>
        <source>无法写入文件 %1</source>
        <translation>Cannot write the file %1</translation>
    </message>
    <message>
        <source>写入 CSV 文件</source>
        <translation>Writing the CSV file</translation>
    </message>
    <message>
        <source>已回到开头</source>
        <translation>Wrapped to the start</translation>
    </message>
    <message>
        <source>已回到末尾</source>
        <translation>Wrapped to the end</translation>
    </message>
    <message>
        <source>查找</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>上一个</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>下一个</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>查找:</source>
        <translation>Find:</translation>
    </message>
    <message>
        <source>… / …</source>
        <translation>… / …</translation>
    </message>
    <message>
        <source>打印预览</source>
        <translation>Print preview</translation>
    </message>
    <message>
        <source>缩略图</source>
        <translation>Thumbnails</translation>
    </message>
    <message>
        <source>页宽</source>
        <translation>Page width</translation>
    </message>
    <message>
        <source>整页</source>
        <translation>Whole page</translation>
    </message>
    <message>
        <source>工作表写入失败</source>
        <translation>Writing the worksheet failed</translation>
    </message>
    <message>
        <source>无法在工作簿中添加工作表</source>
        <translation>Cannot add a worksheet to the workbook</translation>
    </message>
    <message>
        <source>工作表行数无效</source>
        <translation>Invalid worksheet row count</translation>
    </message>
    <message>
        <source>报表有%1列，工作表最多只能容纳%2列</source>
        <translation>The report has %1 columns; a worksheet holds at most %2 columns</translation>
    </message>
    <message>
        <source>无法创建工作簿</source>
        <translation>Cannot create the workbook</translation>
    </message>
    <message>
        <source>写入工作簿</source>
        <translation>Writing the workbook</translation>
    </message>
    <message>
        <source>压缩工作簿</source>
        <translation>Compressing the workbook</translation>
    </message>
    <message>
        <source>Excel file (*.xlsx)</source>
        <translation>Excel file (*.xlsx)</translation>
    </message>
    <message>
        <source>PDF file (*.pdf)</source>
        <translation>PDF file (*.pdf)</translation>
    </message>
    <message>
        <source>CSV file (*.csv)</source>
        <translation>CSV file (*.csv)</translation>
    </message>
    <message>
        <source>数据导出</source>
        <translation>Export data</translation>
    </message>
    <message>
        <source>数据导出失败</source>
        <translation>Exporting the data failed</translation>
    </message>
    <message>
        <source>导出数据成功</source>
        <translation>Data exported</translation>
    </message>
    <message>
        <source>读取数据</source>
        <translation>Reading data</translation>
    </message>
    <message>
        <source>系统警告</source>
        <translation>System warning</translation>
    </message>
    <message>
        <source>系统提示</source>
        <translation>System prompt</translation>
    </message>
    <message>
        <source>系统信息</source>
        <translation>System information</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>常规</source>
        <translation>General</translation>
    </message>
    <message>
        <source>整数 #,##0</source>
        <translation>Integer #,##0</translation>
    </message>
    <message>
        <source>数值 #,##0.00</source>
        <translation>Number #,##0.00</translation>
    </message>
    <message>
        <source>百分比 0.0%</source>
        <translation>Percent 0.0%</translation>
    </message>
    <message>
        <source>日期 yyyy-MM-dd</source>
        <translation>Date yyyy-MM-dd</translation>
    </message>
    <message>
        <source>日期时间 yyyy-MM-dd HH:mm:ss</source>
        <translation>Date and time yyyy-MM-dd HH:mm:ss</translation>
    </message>
    <message>
        <source>文本 @</source>
        <translation>Text @</translation>
    </message>
    <message>
        <source>设计报表数据结构</source>
        <translation>Design the report data structure</translation>
    </message>
    <message>
        <source>上</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>下</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>生成SQL</source>
        <translation>Make SQL</translation>
    </message>
    <message>
        <source>完成</source>
        <translation>Finish</translation>
    </message>
    <message>
        <source>报表名称</source>
        <translation>Report name</translation>
    </message>
    <message>
        <source>报表路径：</source>
        <translation>Report path:</translation>
    </message>
    <message>
        <source>数据表</source>
        <translation>Tables</translation>
    </message>
    <message>
        <source>数据表(已选)</source>
        <translation>Tables (chosen)</translation>
    </message>
    <message>
        <source>全部字段</source>
        <translation>All fields</translation>
    </message>
    <message>
        <source>已选字段</source>
        <translation>Chosen fields</translation>
    </message>
    <message>
        <source>字段中文：</source>
        <translation>Field captions:</translation>
    </message>
    <message>
        <source>附加条件：</source>
        <translation>Extra condition:</translation>
    </message>
    <message>
        <source>SQL语句：</source>
        <translation>SQL statement:</translation>
    </message>
    <message>
        <source>新建报表&amp;N</source>
        <translation>&amp;New report</translation>
    </message>
    <message>
        <source>报表列表&amp;L</source>
        <translation>Report &amp;list</translation>
    </message>
    <message>
        <source>保存&amp;S</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>预览&amp;R</source>
        <translation>P&amp;review</translation>
    </message>
    <message>
        <source>数据结构&amp;D</source>
        <translation>&amp;Data structure</translation>
    </message>
    <message>
        <source>列标头&amp;W</source>
        <translation>Column headings (&amp;W)</translation>
    </message>
    <message>
        <source>合并列&amp;H</source>
        <translation>Merge columns (&amp;H)</translation>
    </message>
    <message>
        <source>关闭&amp;X</source>
        <translation>Close (&amp;X)</translation>
    </message>
    <message>
        <source>删除&amp;D</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>都显示</source>
        <translation>Both</translation>
    </message>
    <message>
        <source>仅表头</source>
        <translation>Header only</translation>
    </message>
    <message>
        <source>仅脚注</source>
        <translation>Footer only</translation>
    </message>
    <message>
        <source>都不显示</source>
        <translation>Neither</translation>
    </message>
    <message>
        <source>保存文本</source>
        <translation>Save text</translation>
    </message>
    <message>
        <source>复位</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>报表左边</source>
        <translation>Report left</translation>
    </message>
    <message>
        <source>报表中间</source>
        <translation>Report centre</translation>
    </message>
    <message>
        <source>报表右边</source>
        <translation>Report right</translation>
    </message>
    <message>
        <source>左:</source>
        <translation>Left:</translation>
    </message>
    <message>
        <source>右:</source>
        <translation>Right:</translation>
    </message>
    <message>
        <source>上:</source>
        <translation>Top:</translation>
    </message>
    <message>
        <source>底:</source>
        <translation>Bottom:</translation>
    </message>
    <message>
        <source>纵向</source>
        <translation>Portrait</translation>
    </message>
    <message>
        <source>横向</source>
        <translation>Landscape</translation>
    </message>
    <message>
        <source>列标</source>
        <translation>Column letters</translation>
    </message>
    <message>
        <source>行标</source>
        <translation>Row numbers</translation>
    </message>
    <message>
        <source>网格线</source>
        <translation>Grid lines</translation>
    </message>
    <message>
        <source>边框</source>
        <translation>Borders</translation>
    </message>
    <message>
        <source>只打印数据单元格</source>
        <translation>Data cells only</translation>
    </message>
    <message>
        <source>彩色打印</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>阴影</source>
        <translation>Shading</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>All</translation>
    </message>
    <message>
        <source>所选单元格</source>
        <translation>Selected cells</translation>
    </message>
    <message>
        <source>当前页</source>
        <translation>Current page</translation>
    </message>
    <message>
        <source>页码范围</source>
        <translation>Pages</translation>
    </message>
    <message>
        <source>下一页</source>
        <translation>Next page</translation>
    </message>
    <message>
        <source>前一页</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>缩放</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Setup</translation>
    </message>
    <message>
        <source>导出xls</source>
        <translation>Export xls</translation>
    </message>
    <message>
        <source>表格数据导出到excel表成功！</source>
        <translation>The table data was exported to the Excel workbook!</translation>
    </message>
    <message>
        <source>表格数据导出到PDF文件成功！</source>
        <translation>The table data was exported to the PDF file!</translation>
    </message>
    <message>
        <source>表格数据导出到CSV文件成功！</source>
        <translation>The table data was exported to the CSV file!</translation>
    </message>
    <message>
        <source>该行在读取后已被修改或删除，未写入任何内容</source>
        <translation>The row was changed or deleted since it was read; nothing was written</translation>
    </message>
    <message>
        <source>该行与另外 %1 行相同，无法区分，未写入任何内容</source>
        <translation>The row cannot be told apart from %1 equal rows; nothing was written</translation>
    </message>
    <message>
        <source>数据库驱动 %1 没有安装</source>
        <translation>The database driver %1 is not installed</translation>
    </message>
    <message>
        <source>数据库文件不存在：%1</source>
        <translation>The database file does not exist: %1</translation>
    </message>
    <message>
        <source>无法打开数据库</source>
        <translation>Cannot open the database</translation>
    </message>
    <message>
        <source>与数据库的连接已断开，需由主程序重新打开</source>
        <translation>The connection to the database was lost; the host application must open it again</translation>
    </message>
    <message>
        <source>与数据库的连接在事务中断开</source>
        <translation>The connection to the database was lost during a transaction</translation>
    </message>
    <message>
        <source>与数据库的连接已断开，无法重新打开</source>
        <translation>The connection to the database was lost and cannot be opened again</translation>
    </message>
    <message>
        <source>没有打开的数据库连接</source>
        <translation>No database connection is open</translation>
    </message>
    <message>
        <source>与数据库的连接已断开</source>
        <translation>The connection to the database was lost</translation>
    </message>
    <message>
        <source>无法开始事务</source>
        <translation>Cannot start a transaction</translation>
    </message>
    <message>
        <source>无法提交事务</source>
        <translation>Cannot commit the transaction</translation>
    </message>
    <message>
        <source>读取结果时与数据库的连接被关闭</source>
        <translation>The connection to the database was closed while the result was being read</translation>
    </message>
    <message>
        <source>结果的其余部分已丢失：读取时连接上执行了另一条语句</source>
        <translation>The rest of the result was lost: another statement ran on the connection while it was being read</translation>
    </message>
    <message>
        <source>读取结果时与数据库的连接已断开</source>
        <translation>The connection to the database was lost while the result was being read</translation>
    </message>
    <message>
        <source>数据库拒绝了语句“%1”</source>
        <translation>The database refused the statement &quot;%1&quot;</translation>
    </message>
    <message>
        <source>不同的单元格样式过多</source>
        <translation>Too many distinct cell styles</translation>
    </message>
    <message>
        <source>单元格文本过长（%1 字节）</source>
        <translation>Cell text too long (%1 bytes)</translation>
    </message>
    <message>
        <source>表格的文本存储已满</source>
        <translation>The sheet&apos;s text storage is full</translation>
    </message>
    <message>
        <source>表格没有提供 cols、Rows 和 TextMatrix</source>
        <translation>The grid offers no cols, Rows and TextMatrix</translation>
    </message>
    <message>
        <source>报表的列数不是数字</source>
        <translation>The report&apos;s column count (列数) is not a number</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>报表中没有数据，没有可导出的内容。</source>
        <translation>The report holds no data: there is nothing to export.</translation>
    </message>
    <message>
        <source>更多命令</source>
        <translation>More commands</translation>
    </message>
    <message>
        <source>&amp;C第 &amp;P 页，共 &amp;N 页</source>
        <translation>&amp;CPage &amp;P of &amp;N</translation>
    </message>
    <message>
        <source>工作簿没有 %1 × %2 毫米的纸张，打印它时用打印机的默认纸张；请在打印时选择这种纸张。</source>
        <translation>Workbooks have no %1 × %2 mm paper: the workbook prints on the printer&apos;s default paper; choose this paper when you print it.</translation>
    </message>
    <message>
        <source>A3 (297 × 420 毫米)</source>
        <translation>A3 (297 × 420 mm)</translation>
    </message>
    <message>
        <source>A4 (210 × 297 毫米)</source>
        <translation>A4 (210 × 297 mm)</translation>
    </message>
    <message>
        <source>A5 (148 × 210 毫米)</source>
        <translation>A5 (148 × 210 mm)</translation>
    </message>
    <message>
        <source>B5 (182 × 257 毫米)</source>
        <translation>B5 (182 × 257 mm)</translation>
    </message>
    <message>
        <source>Letter (8.5 × 11 英寸)</source>
        <translation>Letter (8.5 × 11 in)</translation>
    </message>
    <message>
        <source>Legal (8.5 × 14 英寸)</source>
        <translation>Legal (8.5 × 14 in)</translation>
    </message>
    <message>
        <source>连续纸 241 × 280 毫米</source>
        <translation>Continuous form 241 × 280 mm</translation>
    </message>
    <message>
        <source>连续纸 241 × 140 毫米（二等分）</source>
        <translation>Continuous form 241 × 140 mm (half)</translation>
    </message>
    <message>
        <source>连续纸 241 × 93 毫米（三等分）</source>
        <translation>Continuous form 241 × 93 mm (third)</translation>
    </message>
    <message>
        <source>纸张</source>
        <translation>Paper</translation>
    </message>
    <message>
        <source>自定义</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source>宽(毫米):</source>
        <translation>Width (mm):</translation>
    </message>
    <message>
        <source>高(毫米):</source>
        <translation>Height (mm):</translation>
    </message>
    <message>
        <source>横过打印页面的宽度（纵向时）</source>
        <translation>The width across the printed page (in portrait)</translation>
    </message>
    <message>
        <source>报表“%1”的纸张“%2”无法识别，按 A4 打印。纸张可写作 A3、A4、A5、B5、Letter、Legal 或 宽x高mm（如 241x280mm）。</source>
        <translation>The paper “%2” of report “%1” is not known, so it prints on A4. A paper is written as A3, A4, A5, B5, Letter, Legal or widthxheightmm (such as 241x280mm).</translation>
    </message>
    <message>
        <source>页边距请按 0.00 的格式填写（0.00 到 99.99 厘米）</source>
        <translation>Please write margins as 0.00 (0.00 to 99.99 cm)</translation>
    </message>
    <message>
        <source>厘米</source>
        <translation>cm</translation>
    </message>
    <message>
        <source>单位:</source>
        <translation>Unit:</translation>
    </message>
    <message>
        <source>英寸</source>
        <translation>inches</translation>
    </message>
    <message>
        <source>纸张边界设置(厘米)</source>
        <translation>Margins (cm)</translation>
    </message>
    <message>
        <source>不保存</source>
        <translation>Don&apos;t Save</translation>
    </message>
    <message>
        <source>表 tsl_report 没有列“%1”，这项设置只在本次运行中有效，程序关闭后就会丢失。
要长久保存，请在数据库上执行：
%2</source>
        <translation>Table tsl_report has no column “%1”: this setting lasts only until the program closes.
To keep it, run this on the database:
%2</translation>
    </message>
    <message>
        <source>已保存 %1</source>
        <translation>Saved %1</translation>
    </message>
    <message>
        <source>报表“%1”已修改，是否保存？</source>
        <translation>Report “%1” has changed. Save it?</translation>
    </message>
    <message>
        <source>报表中没有数据，没有可打印的内容。</source>
        <translation>The report holds no data: there is nothing to print.</translation>
    </message>
    <message>
        <source>%1：%2，已略过。</source>
        <translation>%1: %2; left out.</translation>
    </message>
    <message>
        <source>%1 不是列号</source>
        <translation>%1 is not a column number</translation>
    </message>
    <message>
        <source>列 %1 不在报表的第 1 至 %2 列之内</source>
        <translation>column %1 is not among the report&apos;s columns 1 to %2</translation>
    </message>
    <message>
        <source>报表没有列 %1</source>
        <translation>the report has no column %1</translation>
    </message>
    <message>
        <source>%1 不是 true 或 false</source>
        <translation>%1 is not true or false</translation>
    </message>
    <message>
        <source>%1 不是文本</source>
        <translation>%1 is not a text</translation>
    </message>
    <message>
        <source>第 %1 层</source>
        <translation>level %1</translation>
    </message>
    <message>
        <source>%1 不是对象</source>
        <translation>%1 is not an object</translation>
    </message>
    <message>
        <source>列 %1 出现两次</source>
        <translation>column %1 is given twice</translation>
    </message>
    <message>
        <source>整个值</source>
        <translation>the whole value</translation>
    </message>
    <message>
        <source>不是 JSON（第 %1 个字节处有误）</source>
        <translation>it is not JSON (an error at byte %1)</translation>
    </message>
    <message>
        <source>不是 JSON 对象</source>
        <translation>it is not a JSON object</translation>
    </message>
    <message>
        <source>第 %1 层起</source>
        <translation>levels from %1 on</translation>
    </message>
    <message>
        <source>最多 %1 层</source>
        <translation>at most %1 levels are allowed</translation>
    </message>
    <message>
        <source>%1 不是数组</source>
        <translation>%1 is not an array</translation>
    </message>
    <message>
        <source>分组</source>
        <translation>Groups</translation>
    </message>
    <message>
        <source>条件</source>
        <translation>Condition</translation>
    </message>
    <message>
        <source>双色刻度</source>
        <translation>2-colour scale</translation>
    </message>
    <message>
        <source>三色刻度</source>
        <translation>3-colour scale</translation>
    </message>
    <message>
        <source>数据条</source>
        <translation>Data bar</translation>
    </message>
    <message>
        <source>条件格式</source>
        <translation>Conditional formats</translation>
    </message>
    <message>
        <source>第 %1 列的规则（靠上的优先）：</source>
        <translation>Rules of column %1 (the upper ones first):</translation>
    </message>
    <message>
        <source>第 %1 列“%2”的规则（靠上的优先）：</source>
        <translation>Rules of column %1 “%2” (the upper ones first):</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>上移</source>
        <translation>Move up</translation>
    </message>
    <message>
        <source>下移</source>
        <translation>Move down</translation>
    </message>
    <message>
        <source>本级设置</source>
        <translation>Selected level</translation>
    </message>
    <message>
        <source>小计行的文字，{value} 代表本组的值</source>
        <translation>The text of the subtotal row; {value} stands for the group&apos;s value</translation>
    </message>
    <message>
        <source>组标题</source>
        <translation>Group heading</translation>
    </message>
    <message>
        <source>每组上方加一行显示本组的值，跨页时在新页重复</source>
        <translation>A row above each group showing its value, repeated at the top of a new page</translation>
    </message>
    <message>
        <source>每组分页</source>
        <translation>New page per group</translation>
    </message>
    <message>
        <source>保持同页</source>
        <translation>Keep together</translation>
    </message>
    <message>
        <source>一页放得下的组不拆到两页</source>
        <translation>A group that fits on one page is not split across pages</translation>
    </message>
    <message>
        <source>按报表的合计列求和</source>
        <translation>Sum the report&apos;s total columns</translation>
    </message>
    <message>
        <source>运行时指定的合计列，未指定时为每个数值列</source>
        <translation>The total columns the run names, else every numeric column</translation>
    </message>
    <message>
        <source>小计列</source>
        <translation>Subtotal column</translation>
    </message>
    <message>
        <source>汇总方式</source>
        <translation>Function</translation>
    </message>
    <message>
        <source>分组列：</source>
        <translation>Group by column:</translation>
    </message>
    <message>
        <source>小计标签：</source>
        <translation>Subtotal label:</translation>
    </message>
    <message>
        <source>按分组排序</source>
        <translation>Sort by the groups</translation>
    </message>
    <message>
        <source>先按各级分组列排序，同组内保持查询的顺序</source>
        <translation>Sort by the group columns first; within a group the query&apos;s order holds</translation>
    </message>
    <message>
        <source>页小计（仅打印）</source>
        <translation>Page totals (printed only)</translation>
    </message>
    <message>
        <source>空：不打印</source>
        <translation>Empty: not printed</translation>
    </message>
    <message>
        <source>本页行：</source>
        <translation>Page row:</translation>
    </message>
    <message>
        <source>累计行：</source>
        <translation>Running row:</translation>
    </message>
    <message>
        <source>承前行：</source>
        <translation>Carried row:</translation>
    </message>
    <message>
        <source>求和的列：</source>
        <translation>Columns summed:</translation>
    </message>
    <message>
        <source>示例（报表的前 %1 行）：</source>
        <translation>Sample (the report&apos;s first %1 rows):</translation>
    </message>
    <message>
        <source>保存的分组中以下部分无法使用，确定后不再保留：</source>
        <translation>These parts of the stored grouping cannot be used and are not kept after OK:</translation>
    </message>
    <message>
        <source>合计</source>
        <translation>Sum</translation>
    </message>
    <message>
        <source>计数</source>
        <translation>Count</translation>
    </message>
    <message>
        <source>平均</source>
        <translation>Average</translation>
    </message>
    <message>
        <source>最大</source>
        <translation>Maximum</translation>
    </message>
    <message>
        <source>最小</source>
        <translation>Minimum</translation>
    </message>
    <message>
        <source>分组…</source>
        <translation>Groups…</translation>
    </message>
    <message>
        <source>无法读取报表的分组</source>
        <translation>The report&apos;s grouping cannot be read</translation>
    </message>
    <message>
        <source>所选规则</source>
        <translation>Selected rule</translation>
    </message>
    <message>
        <source>与</source>
        <translation>and</translation>
    </message>
    <message>
        <source>百分比</source>
        <translation>Percent</translation>
    </message>
    <message>
        <source>文字颜色</source>
        <translation>Text colour</translation>
    </message>
    <message>
        <source>填充</source>
        <translation>Fill</translation>
    </message>
    <message>
        <source>加粗</source>
        <translation>Bold</translation>
    </message>
    <message>
        <source>倾斜</source>
        <translation>Italic</translation>
    </message>
    <message>
        <source>应用于整行</source>
        <translation>Whole row</translation>
    </message>
    <message>
        <source>满足时不再应用后面的规则</source>
        <translation>Stop later rules where it matches</translation>
    </message>
    <message>
        <source>最小值</source>
        <translation>Smallest</translation>
    </message>
    <message>
        <source>中间值</source>
        <translation>Middle</translation>
    </message>
    <message>
        <source>最大值</source>
        <translation>Largest</translation>
    </message>
    <message>
        <source>类型：</source>
        <translation>Kind:</translation>
    </message>
    <message>
        <source>条件：</source>
        <translation>Condition:</translation>
    </message>
    <message>
        <source>颜色：</source>
        <translation>Colour:</translation>
    </message>
    <message>
        <source>字形：</source>
        <translation>Font:</translation>
    </message>
    <message>
        <source>范围：</source>
        <translation>Applies to:</translation>
    </message>
    <message>
        <source>色阶：</source>
        <translation>Scale:</translation>
    </message>
    <message>
        <source>以下规则还缺少内容，请补全或删除：</source>
        <translation>These rules are not complete yet; complete or remove them:</translation>
    </message>
    <message>
        <source>大于</source>
        <translation>greater than</translation>
    </message>
    <message>
        <source>大于或等于</source>
        <translation>greater than or equal to</translation>
    </message>
    <message>
        <source>小于</source>
        <translation>less than</translation>
    </message>
    <message>
        <source>小于或等于</source>
        <translation>less than or equal to</translation>
    </message>
    <message>
        <source>等于</source>
        <translation>equal to</translation>
    </message>
    <message>
        <source>不等于</source>
        <translation>not equal to</translation>
    </message>
    <message>
        <source>介于</source>
        <translation>between</translation>
    </message>
    <message>
        <source>未介于</source>
        <translation>not between</translation>
    </message>
    <message>
        <source>包含</source>
        <translation>contains</translation>
    </message>
    <message>
        <source>不包含</source>
        <translation>does not contain</translation>
    </message>
    <message>
        <source>开头是</source>
        <translation>begins with</translation>
    </message>
    <message>
        <source>结尾是</source>
        <translation>ends with</translation>
    </message>
    <message>
        <source>为空</source>
        <translation>is blank</translation>
    </message>
    <message>
        <source>不为空</source>
        <translation>is not blank</translation>
    </message>
    <message>
        <source>最大的前几项</source>
        <translation>top N</translation>
    </message>
    <message>
        <source>最小的前几项</source>
        <translation>bottom N</translation>
    </message>
    <message>
        <source>高于平均值</source>
        <translation>above average</translation>
    </message>
    <message>
        <source>低于平均值</source>
        <translation>below average</translation>
    </message>
    <message>
        <source>重复值</source>
        <translation>duplicate values</translation>
    </message>
    <message>
        <source>唯一值</source>
        <translation>unique values</translation>
    </message>
    <message>
        <source>色阶 %1</source>
        <translation>Colour scale %1</translation>
    </message>
    <message>
        <source>数据条 %1</source>
        <translation>Data bar %1</translation>
    </message>
    <message>
        <source> 与 </source>
        <translation> and </translation>
    </message>
    <message>
        <source>文字 %1</source>
        <translation>text %1</translation>
    </message>
    <message>
        <source>填充 %1</source>
        <translation>fill %1</translation>
    </message>
    <message>
        <source>整行</source>
        <translation>whole row</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>stop</translation>
    </message>
    <message>
        <source>，</source>
        <translation>, </translation>
    </message>
    <message>
        <source>条件格式…</source>
        <translation>Conditional formats…</translation>
    </message>
    <message>
        <source>粗体</source>
        <translation>bold</translation>
    </message>
    <message>
        <source>斜体</source>
        <translation>italic</translation>
    </message>
    <message>
        <source>分组级别（外层在上）</source>
        <translation>Group levels (outermost first)</translation>
    </message>
    <message>
        <source>图表的列不在报表的第 1 至 %1 列之内。</source>
        <translation>The chart&apos;s columns are not within columns 1 to %1 of the report.</translation>
    </message>
    <message>
        <source>图表的数据来源是分组，但报表没有分组。</source>
        <translation>The chart is drawn from the groups, but the report has no grouping.</translation>
    </message>
    <message>
        <source>仅显示前 %1 项</source>
        <translation>Only the first %1 items are shown</translation>
    </message>
    <message>
        <source>报表没有可画的数据行。</source>
        <translation>The report has no data rows to chart.</translation>
    </message>
    <message>
        <source>图表“%1”：%2</source>
        <translation>Chart “%1”: %2</translation>
    </message>
    <message>
        <source>数据行（每行一个点）</source>
        <translation>Data rows (a point per row)</translation>
    </message>
    <message>
        <source>分组小计（最外层每组一个点）</source>
        <translation>Group subtotals (a point per outermost group)</translation>
    </message>
    <message>
        <source>报表末尾（放得下时同页）</source>
        <translation>After the rows (same page when it fits)</translation>
    </message>
    <message>
        <source>单独一页</source>
        <translation>A page of its own</translation>
    </message>
    <message>
        <source>图表</source>
        <translation>Charts</translation>
    </message>
    <message>
        <source>报表的图表（按打印顺序）</source>
        <translation>The report&apos;s charts (in print order)</translation>
    </message>
    <message>
        <source>所选图表</source>
        <translation>Selected chart</translation>
    </message>
    <message>
        <source>堆积</source>
        <translation>Stacked</translation>
    </message>
    <message>
        <source> 厘米</source>
        <translation> cm</translation>
    </message>
    <message>
        <source>标题：</source>
        <translation>Title:</translation>
    </message>
    <message>
        <source>分类列：</source>
        <translation>Categories:</translation>
    </message>
    <message>
        <source>数值列：</source>
        <translation>Values:</translation>
    </message>
    <message>
        <source>数据来源：</source>
        <translation>Source:</translation>
    </message>
    <message>
        <source>位置：</source>
        <translation>Place:</translation>
    </message>
    <message>
        <source>大小（宽×高）：</source>
        <translation>Size (width × height):</translation>
    </message>
    <message>
        <source>保存的图表中以下部分无法使用，确定后不再保留：</source>
        <translation>These parts of the stored charts cannot be used and are dropped on OK:</translation>
    </message>
    <message>
        <source>以下图表还缺少内容，请补全或删除：</source>
        <translation>These charts are incomplete; complete or remove them:</translation>
    </message>
    <message>
        <source>第 %1 列</source>
        <translation>Column %1</translation>
    </message>
    <message>
        <source>%1（第 %2 列）</source>
        <translation>%1 (column %2)</translation>
    </message>
    <message>
        <source>柱形图</source>
        <translation>Column chart</translation>
    </message>
    <message>
        <source>条形图</source>
        <translation>Bar chart</translation>
    </message>
    <message>
        <source>折线图</source>
        <translation>Line chart</translation>
    </message>
    <message>
        <source>面积图</source>
        <translation>Area chart</translation>
    </message>
    <message>
        <source>饼图</source>
        <translation>Pie chart</translation>
    </message>
    <message>
        <source>：</source>
        <translation>: </translation>
    </message>
    <message>
        <source>%1：%2（按%3）</source>
        <translation>%1: %2 (by %3)</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>第 %1 个图表没有选择数值列</source>
        <translation>Chart %1 has no value column</translation>
    </message>
    <message>
        <source>图表…</source>
        <translation>Charts…</translation>
    </message>
    <message>
        <source>饼图只画一个数值列</source>
        <translation>a pie chart draws one value column only</translation>
    </message>
    <message>
        <source>只有柱形图、条形图和面积图可以堆积</source>
        <translation>only column, bar and area charts can be stacked</translation>
    </message>
    <message>
        <source>第 %1 个图表</source>
        <translation>chart %1</translation>
    </message>
    <message>
        <source>图表设置（图表）</source>
        <translation>charts (图表)</translation>
    </message>
    <message>
        <source>%1 不是数字或文本</source>
        <translation>%1 is not a number or a text</translation>
    </message>
    <message>
        <source>%1 不是 2 或 3 个颜色</source>
        <translation>%1 is not 2 or 3 colours</translation>
    </message>
    <message>
        <source>应有且只有 when、scale、bar 之一</source>
        <translation>it needs exactly one of when, scale and bar</translation>
    </message>
    <message>
        <source>第 %1 条规则</source>
        <translation>rule %1</translation>
    </message>
    <message>
        <source>条件格式设置（条件格式）</source>
        <translation>conditional formats (条件格式)</translation>
    </message>
    <message>
        <source>分组设置（分组）</source>
        <translation>grouping (分组)</translation>
    </message>
    <message>
        <source>%1 不是 %2 至 %3 的整数</source>
        <translation>%1 is not a whole number from %2 to %3</translation>
    </message>
    <message>
        <source>%1 不是大于 %2、不超过 %3 的数</source>
        <translation>%1 is not a number above %2 and at most %3</translation>
    </message>
    <message>
        <source>%1 不是 #RRGGBB 形式的颜色</source>
        <translation>%1 is not a colour of the form #RRGGBB</translation>
    </message>
    <message>
        <source>%1：%2，改用默认值。</source>
        <translation>%1: %2; the default is used.</translation>
    </message>
    <message>
        <source>%1：%2，整项已略过。</source>
        <translation>%1: %2; the whole item is left out.</translation>
    </message>
    <message>
        <source>不是 JSON 数组</source>
        <translation>it is not a JSON array</translation>
    </message>
    <message>
        <source>没有列号</source>
        <translation>it holds no column number</translation>
    </message>
    <message>
        <source>报表“%1”的%2有无法使用的部分，报表不带这些部分照常输出：%3</source>
        <translation>The %2 of report &quot;%1&quot; has parts that cannot be used; the report is output without them: %3</translation>
    </message>
    <message>
        <source>%1 未知（可用 %2）</source>
        <translation>%1 is not known (known: %2)</translation>
    </message>
    <message>
        <source>没有 %1</source>
        <translation>it has no %1</translation>
    </message>
    <message>
        <source>报表“%1”的列“%2”放不下其中的数字，本次已将其加宽。在设计器中双击该列标题的右边界后保存，可保留合适的列宽。</source>
        <translation>The numbers of column “%2” of report “%1” did not fit; the column was widened for this run. To keep a width that fits, double-click the right border of the column&apos;s header in the designer and save.</translation>
    </message>
    <message>
        <source>单位：亿</source>
        <translation>Unit: 100,000,000</translation>
    </message>
    <message>
        <source>单位：万</source>
        <translation>Unit: 10,000</translation>
    </message>
    <message>
        <source>本列是数字，以下规则却与文本比较大小，请把值改为数字或删除规则：</source>
        <translation>This column holds numbers, but these rules compare them with a text; change the values to numbers or remove the rules:</translation>
    </message>
    <message>
        <source>“%1”</source>
        <translation>&quot;%1&quot;</translation>
    </message>
    <message>
        <source>第 %1 条规则（%2）：%3不是数字</source>
        <translation>Rule %1 (%2): not a number: %3</translation>
    </message>
    <message>
        <source>报表的页眉长于工作簿打印页眉的 %1 个字符，工作簿的打印页眉已缩短。</source>
        <translation>The report&apos;s header is longer than the %1 characters of a workbook&apos;s print header; the workbook&apos;s print header was shortened.</translation>
    </message>
    <message>
        <source>报表的页脚长于工作簿打印页脚的 %1 个字符，工作簿的打印页脚已缩短。</source>
        <translation>The report&apos;s footer is longer than the %1 characters of a workbook&apos;s print footer; the workbook&apos;s print footer was shortened.</translation>
    </message>
    <message>
        <source>一个工作表最多容纳 %1 个合并区域：工作表 %2 中其余相同值的单元格没有合并，各自保留其值。</source>
        <translation>A worksheet holds at most %1 merged ranges: the other cells of equal values on worksheet %2 were not merged, each keeps its value.</translation>
    </message>
    <message>
        <source>查询文本既不是 select 语句，也没有 where 子句，不能用来选择数据行。条件前要写 where，例如：where 订单.金额 &gt; 60000</source>
        <translation>The query text is neither a select statement nor has a where clause, so it cannot choose rows. Put where before the condition, for example: where 订单.金额 &gt; 60000</translation>
    </message>
    <message>
        <source>参数“%1”必须有值</source>
        <translation>The parameter “%1” needs a value</translation>
    </message>
    <message>
        <source>“%1”不是%2</source>
        <translation>“%1” is not %2</translation>
    </message>
    <message>
        <source>值含有 NUL 字符</source>
        <translation>the value contains a NUL character</translation>
    </message>
    <message>
        <source>整数</source>
        <translation>a whole number</translation>
    </message>
    <message>
        <source>数</source>
        <translation>a number</translation>
    </message>
    <message>
        <source>日期（yyyy-MM-dd 或 today、monthStart 等）</source>
        <translation>a date (yyyy-MM-dd, or today, monthStart and the like)</translation>
    </message>
    <message>
        <source>日期时间（yyyy-MM-dd HH:mm:ss）</source>
        <translation>a date and time (yyyy-MM-dd HH:mm:ss)</translation>
    </message>
    <message>
        <source>是非值（true 或 false）</source>
        <translation>a yes/no value (true or false)</translation>
    </message>
    <message>
        <source>可用的值</source>
        <translation>a usable value</translation>
    </message>
    <message>
        <source>参数“%1”的值不能用：%2</source>
        <translation>The value of the parameter “%1” cannot be used: %2</translation>
    </message>
    <message>
        <source>范围要给两个值（从、到）</source>
        <translation>a range takes two values (from, to)</translation>
    </message>
    <message>
        <source>只能给一个值</source>
        <translation>only one value may be given</translation>
    </message>
    <message>
        <source>“%1”不在可选的值中</source>
        <translation>“%1” is not among the values offered</translation>
    </message>
    <message>
        <source>列表要有 values（非空数组）或 query（查询语句）</source>
        <translation>a list needs values (a non-empty array) or query (a query)</translation>
    </message>
    <message>
        <source>%1 不是名称（只能用字母、数字和下划线）</source>
        <translation>%1 is no name (letters, digits and underscores only)</translation>
    </message>
    <message>
        <source>“%1”是内置变量的名称</source>
        <translation>“%1” is the name of a built-in variable</translation>
    </message>
    <message>
        <source>名称“%1”与前面的参数重复</source>
        <translation>the name “%1” is taken by an earlier parameter</translation>
    </message>
    <message>
        <source>只有日期、日期时间、整数和数可以是范围</source>
        <translation>only dates, date-times, whole numbers and numbers can be ranges</translation>
    </message>
    <message>
        <source>只有文本、整数和数可以多选，范围不能多选</source>
        <translation>only texts, whole numbers and numbers can take several values, and a range cannot</translation>
    </message>
    <message>
        <source>多选参数用 in 比较</source>
        <translation>a parameter of several values compares with in</translation>
    </message>
    <message>
        <source>范围参数用 &gt;= 和 &lt;= 比较</source>
        <translation>a range compares with &gt;= and &lt;=</translation>
    </message>
    <message>
        <source>contains 和 startsWith 只用于文本</source>
        <translation>contains and startsWith are for texts only</translation>
    </message>
    <message>
        <source>参数“%1”</source>
        <translation>parameter “%1”</translation>
    </message>
    <message>
        <source>列表查询循环引用（%1）</source>
        <translation>its list query refers back to itself (%1)</translation>
    </message>
    <message>
        <source>第 %1 个参数</source>
        <translation>parameter %1</translation>
    </message>
    <message>
        <source>查询参数（参数）</source>
        <translation>query parameters (参数)</translation>
    </message>
    <message>
        <source>本页小计</source>
        <translation>Page subtotal</translation>
    </message>
    <message>
        <source>累计</source>
        <translation>Running total</translation>
    </message>
    <message>
        <source>承前页</source>
        <translation>Brought forward</translation>
    </message>
    <message>
        <source>用法：
  tessel render --db 连接 --report 报表名 [--where &quot;where ...&quot;]
                [--var 名称=值]... [--totals [列]] [--no-groups] [--no-charts]
                (--pdf 文件 | --xlsx 文件 | --csv 文件 | --print [打印机])
  tessel list --db 连接
  tessel --help

连接：sqlite:文件、文件路径、Data Source=文件、Driver={...};...、
DSN=...;...、Provider=SQLOLEDB;Data Source=...;Initial Catalog=...;...，
或 postgresql://用户:密码@主机:端口/数据库
--where   选出数据行的条件，以小写的“where”开头
--var     报表变量，在页头页脚中写作 V名称（可重复）
--totals  在末尾加合计行，合计这些列（逗号分隔的表格列号；不给则合计全部列）
--no-groups  不用报表保存的分组（分组、小计、页小计）
--no-charts  不用报表保存的图表
--csv     数据行及其列标题和合计行，CSV 格式（UTF-8，CR LF）
--print   打印到这台打印机，不给则打印到系统默认打印机

退出状态：0 完成，1 失败，2 参数有误，130 被中断（没有写出文件）。
</source>
        <translation>usage:
  tessel render --db CONNECTION --report NAME [--where &quot;where ...&quot;]
                [--var NAME=VALUE]... [--totals [COLS]] [--no-groups] [--no-charts]
                (--pdf FILE | --xlsx FILE | --csv FILE | --print [PRINTER])
  tessel list --db CONNECTION
  tessel --help

CONNECTION: sqlite:FILE, a bare FILE path, Data Source=FILE, Driver={...};...,
DSN=...;..., Provider=SQLOLEDB;Data Source=...;Initial Catalog=...;...,
or postgresql://user:password@host:port/database
--where   the condition that selects the rows, starting with a lowercase &quot;where&quot;
--var     a report variable, used in the header and footer as VNAME (repeatable)
--totals  append a totals row over COLS (comma-separated sheet columns; all if none)
--no-groups  leave out the report&apos;s stored grouping (groups, subtotals, page totals)
--no-charts  leave out the report&apos;s stored charts
--csv     the data rows with their labels and totals as CSV (UTF-8, CR LF)
--print   print to PRINTER, or to the system default printer

Exit status: 0 done, 1 failed, 2 bad arguments, 130 interrupted (no output written).
</translation>
    </message>
    <message>
        <source>%1 秒</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>警告：没有已安装的字体能画出 %1 中的某些字符</source>
        <translation>warning: no installed font can draw some characters of %1</translation>
    </message>
    <message>
        <source>注意：%1</source>
        <translation>note: %1</translation>
    </message>
    <message>
        <source>没有给出命令</source>
        <translation>no command given</translation>
    </message>
    <message>
        <source>未知命令“%1”</source>
        <translation>unknown command &quot;%1&quot;</translation>
    </message>
    <message>
        <source>%1 需要一个值</source>
        <translation>%1 needs a value</translation>
    </message>
    <message>
        <source>--var 的格式是 名称=值，不是“%1”</source>
        <translation>--var takes NAME=VALUE, not &quot;%1&quot;</translation>
    </message>
    <message>
        <source>--totals：“%1”不是列号</source>
        <translation>--totals: &quot;%1&quot; is not a column</translation>
    </message>
    <message>
        <source>未知选项“%1”</source>
        <translation>unknown option &quot;%1&quot;</translation>
    </message>
    <message>
        <source>必须给出 --db</source>
        <translation>--db is required</translation>
    </message>
    <message>
        <source>必须给出 --report</source>
        <translation>--report is required</translation>
    </message>
    <message>
        <source>--pdf、--xlsx、--csv、--print 须给出且只给出一个</source>
        <translation>give exactly one of --pdf, --xlsx, --csv, --print</translation>
    </message>
    <message>
        <source>--where 必须以小写的“where”开头</source>
        <translation>--where must start with a lowercase &quot;where&quot;</translation>
    </message>
    <message>
        <source>查询失败</source>
        <translation>Query failed</translation>
    </message>
    <message>
        <source>--totals：报表只有 %1 列，没有第 %2 列</source>
        <translation>--totals: the report has %1 columns, no column %2</translation>
    </message>
    <message>
        <source>连接数据库</source>
        <translation>connecting</translation>
    </message>
    <message>
        <source>没有名为“%1”的报表</source>
        <translation>there is no report named &quot;%1&quot;</translation>
    </message>
    <message>
        <source>运行报表查询</source>
        <translation>running the report query</translation>
    </message>
    <message numerus="yes">
        <source>已将 %n 页写入 %1</source>
        <translation>
            <numerusform>%n page written to %1</numerusform>
            <numerusform>%n pages written to %1</numerusform>
        </translation>
    </message>
    <message>
        <source>已写入工作簿 %1</source>
        <translation>workbook written to %1</translation>
    </message>
    <message numerus="yes">
        <source>已将 %n 行写入 %1</source>
        <translation>
            <numerusform>%n row written to %1</numerusform>
            <numerusform>%n rows written to %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>已打印 %n 页</source>
        <translation>
            <numerusform>%n page printed</numerusform>
            <numerusform>%n pages printed</numerusform>
        </translation>
    </message>
    <message>
        <source>已中断，没有写出文件</source>
        <translation>interrupted, nothing written</translation>
    </message>
    <message>
        <source>Tessel 演示 — %1</source>
        <translation>Tessel demo — %1</translation>
    </message>
    <message>
        <source>已存报表：</source>
        <translation>Stored reports:</translation>
    </message>
    <message>
        <source>查询条件：</source>
        <translation>Condition:</translation>
    </message>
    <message>
        <source>加合计行</source>
        <translation>Add a totals row</translation>
    </message>
    <message>
        <source>变量</source>
        <translation>Variable</translation>
    </message>
    <message>
        <source>值</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>设计</source>
        <translation>Design</translation>
    </message>
    <message>
        <source>预览</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>网格报表</source>
        <translation>Grid report</translation>
    </message>
    <message>
        <source>仅版式</source>
        <translation>Layout only</translation>
    </message>
    <message>
        <source>报表(&amp;R)</source>
        <translation>&amp;Reports</translation>
    </message>
    <message>
        <source>报表设计器…</source>
        <translation>Report designer…</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Quit</translation>
    </message>
</context>
</TS>
